// One cached EA run of the EA tab: the run, its sample account's figures and its actions.
import { t } from "../../i18n";
import { Button } from "../../components/analysis";
import { useNavigate } from "react-router-dom";
import { Trash2 } from "lucide-react";
import { date10, metaFigures } from "./accountModel";
import { Figures } from "./AccountParts";
import type { Rec } from "./useAccountData";
import type { CardView } from "./cardView";
import { OpenAccountButtons } from "./OpenAccountButtons";

export function RunCard({ run, view }: { run: Rec; view: CardView }) {
  const navigate = useNavigate();
  const { busy, load, loadRun, deleteRun, activeId, lists, figures } = view;
  const account = lists?.all.find((a) => a.id === run.account_id);
  const isActive = !!account && account.id === activeId;
  const fig = account ? figures[account.id] : undefined;
  const metaFig = metaFigures(run);
  return (
    <div
      className={`rounded-xl border bg-bg-surface p-4 ${isActive ? "border-accent" : "border-border-subtle"}`}
    >
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-sm font-semibold">
          {String(run.ea_name || t("accounts.unknown_ea"))}
        </span>
        <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
          {String(run.title || t("accounts.default_backtest"))}
        </span>
        <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
          {t("accounts.readonly_sample")}
        </span>
        {isActive && (
          <span className="rounded bg-accent/10 px-1.5 py-0.5 text-[10px] text-accent">
            {t("accounts.current_loaded")}
          </span>
        )}
      </div>
      <div className="mt-1 flex flex-wrap gap-x-3 text-[11px] text-text-muted">
        {!!run.symbol && <span>{String(run.symbol)}</span>}
        {!!run.timeframe && <span>{String(run.timeframe)}</span>}
        {!!(run.backtest_from || run.backtest_to) && (
          <span>
            {t("accounts.range_to", {
              from: date10(run.backtest_from),
              to: date10(run.backtest_to),
            })}
          </span>
        )}
        <span>{t("accounts.loaded_at", { date: date10(run.cached_at) })}</span>
        {!!run.last_opened_at && (
          <span>{t("accounts.last_opened", { date: date10(run.last_opened_at) })}</span>
        )}
        <span title={t("accounts.data_version_title")}>
          {t("accounts.data_version", { hash: String(run.dataset_sha256 ?? "—").slice(0, 10) })}
        </span>
      </div>
      <div className="mt-3">
        {account ? (
          <Figures
            fig={fig?.data ? fig : metaFig ? { data: metaFig } : fig}
            currency={String(account.currency ?? "USD")}
          />
        ) : (
          <div className="text-[11px] text-warning">{t("accounts.sample_missing")}</div>
        )}
      </div>
      <div className="mt-3 flex flex-wrap gap-2">
        <Button
          size="sm"
          disabled={busy === `cache:${run.run_id}`}
          onClick={() => void loadRun(run)}
          title={t("accounts.act_load_cache_title")}
        >
          {t("accounts.act_load")}
        </Button>
        <OpenAccountButtons
          enabled={Boolean(account)}
          open={(path) => account && load(account, path, run)}
        />
        <Button
          size="sm"
          variant="outline"
          onClick={() => navigate(`/ea-library/${encodeURIComponent(String(run.ea_id ?? ""))}`)}
          title={t("accounts.act_detail_title")}
        >
          {t("accounts.act_detail")}
        </Button>
        <button
          type="button"
          className="rounded p-1.5 text-danger hover:bg-bg-hover"
          title={t("accounts.act_delete_cache_title")}
          disabled={busy === `delete-cache:${run.run_id}`}
          onClick={() => void deleteRun(run)}
        >
          <Trash2 className="h-4 w-4" />
        </button>
      </div>
    </div>
  );
}
