// The two review cards of an EA's summary: how to read the review, and what it tested.
import type { ReviewCard } from "../../features/ea-library/review";

export function ReviewCards({ cards }: { cards: ReviewCard[] }) {
  return (
    <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
      {cards.map((c) => (
        <div key={c.title} className="rounded-lg border border-border-subtle p-3" data-review-card>
          <div className="text-[11px] text-text-muted">{c.title}</div>
          <div className="text-sm font-semibold">{c.value}</div>
          <div className="text-xs text-text-muted">{c.summary}</div>
          <ul className="mt-2 flex flex-wrap gap-1">
            {c.facts.map((f, i) => (
              <li key={i} className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
                {f}
              </li>
            ))}
          </ul>
        </div>
      ))}
    </div>
  );
}
