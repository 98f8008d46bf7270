// Where in the day's price range trades are opened: the two chasing ratios and the win rate of
// each of the five range buckets.
import { commandApi } from "../../api/commandApi";
import type { DailyEntryPercentileReply } from "../../api/decode";
import { t } from "../../i18n";
import { DailyPage, DailyVerdictBanner, formatDailyPct } from "../daily-kit";
import { pnlClass } from "../../components/daily/dailyFigures";
import { KpiRow } from "../../components/daily/DailyParts";
import { chaseTone, entryBins } from "./entryPercentileModel";

const k = "entry_price_percentile.";

function EntryBody({ data }: { data: DailyEntryPercentileReply }) {
  const bins = entryBins(data.bins);
  return (
    <div className="space-y-4" data-testid="entry-body">
      <DailyVerdictBanner verdict={data.verdict} verdictCode={data.verdict_code} />
      <KpiRow
        testId="entry-kpis"
        className="sm:grid-cols-2"
        items={[
          {
            id: "long",
            label: t(`${k}long_chase`),
            value: formatDailyPct(data.long_bias_high_pct),
            hint: t(`${k}long_chase_hint`),
            tone: chaseTone(data.long_bias_high_pct),
          },
          {
            id: "short",
            label: t(`${k}short_chase`),
            value: formatDailyPct(data.short_bias_low_pct),
            hint: t(`${k}short_chase_hint`),
            tone: chaseTone(data.short_bias_low_pct),
          },
        ]}
      />
      <div className="kv-card space-y-2 p-4" data-testid="entry-bins">
        <h3 className="text-sm font-semibold">{t(`${k}title`)}</h3>
        {bins.map((b) =>
          b.empty ? (
            <div
              key={b.label}
              className="grid grid-cols-12 items-center gap-2 text-xs text-text-muted"
              data-bin={b.label}
            >
              <span className="col-span-3 truncate">{b.label}</span>
              <span className="col-span-9 text-right">{t(`${k}no_sample`)}</span>
            </div>
          ) : (
            <div
              key={b.label}
              className="grid grid-cols-12 items-center gap-2 text-xs"
              data-bin={b.label}
            >
              <span className="col-span-3 truncate">{b.label}</span>
              <span className="col-span-1 text-right font-mono text-text-muted" data-cell="count">
                {b.count}
              </span>
              <div className="relative col-span-5 h-5 overflow-hidden rounded bg-bg-elevated">
                <div
                  className="h-full"
                  data-fill={b.fillPct}
                  style={{ width: `${b.fillPct}%`, backgroundColor: b.color, opacity: 0.6 }}
                />
                <span
                  className="absolute inset-0 flex items-center justify-center font-mono"
                  data-cell="winrate"
                >
                  {t(`${k}winrate`, { v: b.winRate })}
                </span>
              </div>
              <span
                className={`col-span-3 text-right font-mono ${pnlClass(b.avgValue)}`}
                data-cell="avg"
              >
                {t(`${k}avg`, { v: b.avg })}
              </span>
            </div>
          ),
        )}
        <p className="pt-2 text-xs text-text-muted">{t(`${k}note`)}</p>
      </div>
    </div>
  );
}

export function EntryPricePercentilePage() {
  return (
    <DailyPage<DailyEntryPercentileReply>
      name="entry-price-percentile"
      load={(s) => commandApi.dailyEntryPricePercentile(s.accountId, s.projectId, s.filter)}
    >
      {(data) => <EntryBody data={data} />}
    </DailyPage>
  );
}
