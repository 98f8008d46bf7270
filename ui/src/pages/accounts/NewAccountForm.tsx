// The form that creates an empty account.
import { Button } from "../../components/analysis";
import { t } from "../../i18n";
import type { AccountActions } from "./useAccountActions";

export function NewAccountForm({ view }: { view: AccountActions }) {
  const { form, setForm, create } = view;
  if (!form) return null;
  return (
    <div
      className="flex flex-wrap items-end gap-3 rounded-xl border border-border-subtle bg-bg-surface p-4 text-xs"
      data-testid="account-form"
    >
      <label className="flex flex-col gap-1">
        <span>{t("accounts.f_name")} *</span>
        <input
          className="h-8 w-56 rounded border border-border-default bg-bg-elevated px-2"
          placeholder={t("accounts.f_name_ph")}
          value={form.name}
          onChange={(e) => setForm({ ...form, name: e.target.value })}
          name="account-name"
        />
      </label>
      <label className="flex flex-col gap-1">
        <span>{t("accounts.f_broker")}</span>
        <input
          className="h-8 w-48 rounded border border-border-default bg-bg-elevated px-2"
          placeholder={t("accounts.f_broker_ph")}
          value={form.broker}
          onChange={(e) => setForm({ ...form, broker: e.target.value })}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span>{t("accounts.f_currency")}</span>
        <select
          className="h-8 rounded border border-border-default bg-bg-elevated px-2"
          value={form.currency}
          onChange={(e) => setForm({ ...form, currency: e.target.value })}
        >
          {["USD", "EUR", "GBP", "JPY", "CNY", "AUD"].map((c) => (
            <option key={c}>{c}</option>
          ))}
        </select>
      </label>
      <Button
        size="sm"
        disabled={form.name.trim() === ""}
        onClick={() => void create()}
        data-testid="create-account"
      >
        {t("accounts.f_create")}
      </Button>
      <Button size="sm" variant="ghost" onClick={() => setForm(null)}>
        {t("accounts.f_cancel")}
      </Button>
    </div>
  );
}
