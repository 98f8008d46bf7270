// The scenario form: name, currency, dates, symbol and strategy-number filters, the accounts it
// combines, the side and outlier switches and a note.
import { Loader2 } from "lucide-react";
import { Button } from "../../components/analysis";
import { t } from "../../i18n";
import { useAccountsStore } from "../../stores/accountsStore";
import { currenciesOf, mixedCurrencies } from "../../stores/analysisScope";
import { accountName } from "../../i18n/engineLabels";
import { CURRENCIES, toggleId, type Side } from "./projectModel";
import type { ProjectActions } from "./useProjectActions";
import { DateField } from "../../components/DateField";

const inputClass = "h-8 w-full rounded border border-border-default bg-bg-elevated px-2 text-sm";

function Toggle({ on, label, onClick }: { on: boolean; label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      aria-pressed={on}
      onClick={onClick}
      className={`rounded-full border px-3 py-1 text-xs ${on ? "border-accent bg-accent/15 text-accent" : "border-border-default text-text-secondary"}`}
    >
      {label}
    </button>
  );
}

export function ProjectFormPanel({ a }: { a: ProjectActions }) {
  const accounts = useAccountsStore((s) => s.accounts);
  const { form, setForm } = a;
  const mixed = mixedCurrencies({ currencies: currenciesOf(form.accountIds, accounts) });
  if (!a.open) return null;
  const side = (s: Side) =>
    setForm({
      ...form,
      sides: form.sides.includes(s) ? form.sides.filter((x) => x !== s) : [...form.sides, s],
    });
  return (
    <section className="kv-card space-y-3 p-4 text-xs" data-testid="project-form">
      <div className="grid gap-3 md:grid-cols-3">
        <label className="flex flex-col gap-1 md:col-span-2">
          <span>{t("projects.f_name")}</span>
          <input
            autoFocus
            className={inputClass}
            placeholder={t("projects.f_name_ph")}
            value={form.name}
            onChange={(e) => setForm({ ...form, name: e.target.value })}
            name="project-name"
          />
        </label>
        <label className="flex flex-col gap-1">
          <span>{t("projects.f_currency")}</span>
          <select
            className={inputClass}
            value={form.baseCurrency}
            onChange={(e) => setForm({ ...form, baseCurrency: e.target.value })}
          >
            {CURRENCIES.map((c) => (
              <option key={c}>{c}</option>
            ))}
          </select>
        </label>
        <label className="flex flex-col gap-1">
          <span>{t("projects.f_date_from")}</span>
          <DateField
            className={inputClass}
            value={form.dateFrom}
            onChange={(dateFrom) => setForm({ ...form, dateFrom })}
            name="project-date-from"
          />
        </label>
        <label className="flex flex-col gap-1">
          <span>{t("projects.f_date_to")}</span>
          <DateField
            className={inputClass}
            value={form.dateTo}
            onChange={(dateTo) => setForm({ ...form, dateTo })}
            name="project-date-to"
          />
        </label>
        <span />
        <label className="flex flex-col gap-1">
          <span>{t("projects.f_symbol_filter")}</span>
          <input
            className={inputClass}
            placeholder={t("projects.f_symbol_ph")}
            value={form.symbols}
            onChange={(e) => setForm({ ...form, symbols: e.target.value })}
            name="project-symbols"
          />
        </label>
        <label className="flex flex-col gap-1">
          <span>{t("projects.f_magic_filter")}</span>
          <input
            className={inputClass}
            placeholder={t("projects.f_magic_ph")}
            value={form.magics}
            onChange={(e) => setForm({ ...form, magics: e.target.value })}
            name="project-magics"
          />
        </label>
      </div>
      <div className="space-y-1">
        <div>{t("projects.include_accounts", { n: form.accountIds.length })}</div>
        {accounts.length === 0 ? (
          <p className="text-text-muted">{t("projects.no_accounts_hint")}</p>
        ) : (
          <div className="flex flex-wrap gap-2" data-testid="project-accounts">
            {accounts.map((acc) => (
              <Toggle
                key={acc.id}
                on={form.accountIds.includes(acc.id)}
                label={accountName(acc.name) || acc.id}
                onClick={() => setForm({ ...form, accountIds: toggleId(form.accountIds, acc.id) })}
              />
            ))}
          </div>
        )}
        {mixed ? (
          <p className="text-warning" role="status" data-testid="project-mixed-currencies">
            {t("projects.mixed_currencies", { currencies: mixed.join(" / ") })}
          </p>
        ) : null}
      </div>
      <div className="flex flex-wrap gap-2">
        <Toggle
          on={form.sides.includes("buy")}
          label={t("projects.side_buy")}
          onClick={() => side("buy")}
        />
        <Toggle
          on={form.sides.includes("sell")}
          label={t("projects.side_sell")}
          onClick={() => side("sell")}
        />
        <Toggle
          on={form.onlyWithSl}
          label={t("projects.only_sl")}
          onClick={() => setForm({ ...form, onlyWithSl: !form.onlyWithSl })}
        />
        <Toggle
          on={form.excludeOutliers}
          label={t("projects.exclude_outliers")}
          onClick={() => setForm({ ...form, excludeOutliers: !form.excludeOutliers })}
        />
      </div>
      <label className="flex flex-col gap-1">
        <span>{t("projects.f_notes")}</span>
        <textarea
          className="min-h-[64px] w-full rounded border border-border-default bg-bg-elevated px-2 py-1 text-sm"
          placeholder={t("projects.f_notes_ph")}
          value={form.notes}
          onChange={(e) => setForm({ ...form, notes: e.target.value })}
          name="project-notes"
        />
      </label>
      {a.formError && (
        <div
          className="rounded border border-danger/40 bg-danger/10 p-2 text-danger"
          data-testid="project-form-error"
        >
          {a.formError}
        </div>
      )}
      <div className="flex gap-2">
        <Button
          size="sm"
          disabled={a.saving}
          onClick={() => void a.save()}
          data-testid="project-save"
        >
          {a.saving && <Loader2 className="h-3.5 w-3.5 animate-spin" />}
          {a.editingId ? t("projects.save_edit") : t("projects.create_load")}
        </Button>
        <Button size="sm" variant="ghost" onClick={a.cancel}>
          {t("projects.cancel")}
        </Button>
      </div>
    </section>
  );
}
