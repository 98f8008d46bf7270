// The events panel: the form that adds an economic event and the table of the kept events.
import { Button, DataTableHead } from "../../components/analysis";
import { t } from "../../i18n";
import { ImpactBadge } from "./ImpactBadge";
import type { CalendarEventsView } from "./useCalendarEvents";
import { DateField } from "../../components/DateField";

const inputClass = "h-8 rounded border border-border-default bg-bg-elevated px-2 text-sm";

export function EventsPanel({ v }: { v: CalendarEventsView }) {
  const { form, setForm } = v;
  const events = v.answer.events;
  return (
    <section className="kv-card space-y-3 p-4" data-testid="calendar-events-panel">
      <div>
        <h3 className="text-sm font-semibold">{t("calendar.events_mgmt")}</h3>
        <p className="text-xs text-text-muted">{t("calendar.events_mgmt_desc")}</p>
      </div>
      {v.answer.message && <p className="text-xs text-danger">{v.answer.message}</p>}
      <div className="space-y-2">
        <div className="text-xs font-medium">{t("calendar.add_event")}</div>
        <div className="flex flex-wrap items-center gap-2">
          <DateField
            className={inputClass}
            value={form.date}
            onChange={(date) => setForm({ ...form, date })}
            name="event-date"
          />
          <input
            className={inputClass}
            placeholder={t("calendar.ph_event")}
            value={form.event}
            onChange={(e) => setForm({ ...form, event: e.target.value })}
            name="event-name"
          />
          <select
            className={inputClass}
            value={form.impact}
            onChange={(e) => setForm({ ...form, impact: e.target.value })}
            name="event-impact"
          >
            <option value="high">{t("calendar.impact_high_opt")}</option>
            <option value="medium">{t("calendar.impact_medium_opt")}</option>
            <option value="low">{t("calendar.impact_low_opt")}</option>
          </select>
          <input
            className={`${inputClass} w-32`}
            placeholder={t("calendar.ph_currency")}
            value={form.currency}
            onChange={(e) => setForm({ ...form, currency: e.target.value })}
            name="event-currency"
          />
          <Button size="sm" onClick={() => void v.add()} data-testid="event-add">
            {t("calendar.add_btn")}
          </Button>
        </div>
      </div>
      {events.length === 0 ? (
        <p className="py-4 text-center text-xs text-text-muted">{t("calendar.no_events")}</p>
      ) : (
        <table className="w-full text-xs" data-testid="calendar-events-table">
          <DataTableHead
            columns={[
              { label: t("calendar.th_date") },
              { label: t("calendar.th_event") },
              { label: t("calendar.th_impact") },
              { label: t("calendar.th_currency") },
              { label: t("calendar.th_notes") },
              { label: "" },
            ]}
          />
          <tbody>
            {events.map((e) => (
              <tr key={e.id} className="border-t border-border-subtle">
                <td className="py-1 font-mono">{e.date}</td>
                <td className="py-1">{e.event}</td>
                <td className="py-1">
                  <ImpactBadge impact={e.impact} />
                </td>
                <td className="py-1">{e.currency || "—"}</td>
                <td className="py-1">{e.notes || "—"}</td>
                <td className="py-1 text-right">
                  <Button size="sm" variant="ghost" onClick={() => void v.remove(e.id)}>
                    {t("calendar.delete")}
                  </Button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
