// How long winners and losers are held: one card per side, the loser/winner ratio and the
// holding × result scatter. No control: the command's own scatter limit applies.
import type { DailyHoldingTimeReply } from "../../api/decode";
import { KpiCard } from "../../components/analysis";
import { t } from "../../i18n";
import { currencySymbol } from "../../lib/format";
import { DailyPage, DailyScatterPlot, DailyVerdictBanner } from "../daily-kit";
import { Pairs, SampleCard } from "../../components/daily/DailyParts";
import { holdingTimeSplit } from "./holdingTimeCall";
import { holdCard, holdingPoints, holdingRatio, LOSS_COLOR, WIN_COLOR } from "./holdingTimeModel";

const k = "holding_time_split.";

function SideCard({
  id,
  title,
  pack,
  accent,
}: {
  id: string;
  title: string;
  pack: unknown;
  accent: string;
}) {
  const card = holdCard(pack, t);
  return (
    <SampleCard
      testId={`holding-${id}`}
      title={title}
      aside={card?.count}
      empty={card ? null : t(`${k}no_sample`)}
      accent={accent}
    >
      {card ? (
        <Pairs rows={card.rows.map((r) => ({ ...r, color: r.accent ? accent : undefined }))} />
      ) : null}
    </SampleCard>
  );
}

function HoldingBody({ data }: { data: DailyHoldingTimeReply }) {
  const ratio = holdingRatio(data.ratio_loser_to_winner);
  const points = holdingPoints(data.scatter);
  return (
    <div className="space-y-4" data-testid="holding-body">
      <DailyVerdictBanner
        verdict={data.verdict}
        verdictCode={data.verdict_code}
        advice={data.advice}
        adviceCode={data.advice_code}
      />
      <div className="grid gap-4 lg:grid-cols-2">
        <SideCard
          id="winners"
          title={t(`${k}winners_title`)}
          pack={data.winners}
          accent={WIN_COLOR}
        />
        <SideCard
          id="losers"
          title={t(`${k}losers_title`)}
          pack={data.losers}
          accent={LOSS_COLOR}
        />
      </div>
      {ratio ? (
        <div data-testid="holding-ratio">
          <KpiCard
            label={t(`${k}ratio_label`)}
            value={ratio.value}
            hint={t(ratio.hintKey)}
            tone={ratio.tone}
          />
        </div>
      ) : null}
      {points.length > 0 ? (
        <div className="kv-card space-y-2 p-4" data-testid="holding-scatter">
          <h3 className="text-sm font-semibold">{t(`${k}scatter_title`)}</h3>
          <DailyScatterPlot
            points={points}
            xLabel={t(`${k}x_label`)}
            yLabel={t(`${k}y_label`, { currency: currencySymbol().trim() })}
            yKind="money"
          />
          <p className="text-xs text-text-muted">{t(`${k}scatter_note`, { n: points.length })}</p>
        </div>
      ) : null}
    </div>
  );
}

export function HoldingTimeSplitPage() {
  return (
    <DailyPage<DailyHoldingTimeReply> name="holding-time-split" load={holdingTimeSplit}>
      {(data) => <HoldingBody data={data} />}
    </DailyPage>
  );
}
