// The calendar's economic events: loaded for the scope while the engine is ready (a late answer
// of an older request is dropped), and the add and delete actions with their outcomes.
import { useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { useMutationEpoch } from "../../api/client";
import { commandApi } from "../../api/commandApi";
import { decodeCalendarEvents, type CalendarEvents } from "../../api/decode/workspace";
import { errorText } from "../../errors/errorText";
import { useConfirm } from "../../frame/ConfirmProvider";
import { t } from "../../i18n";
import { useEngineReady } from "../../stores/appStore";

export interface EventForm {
  date: string;
  event: string;
  impact: string;
  currency: string;
  notes: string;
}

export const EMPTY_EVENT: EventForm = {
  date: "",
  event: "",
  impact: "medium",
  currency: "",
  notes: "",
};

const NO_EVENTS: CalendarEvents = {
  available: false,
  events: [],
  message: "",
  eventDays: null,
  normalDays: null,
};

export function useCalendarEvents(scope: {
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}) {
  const ready = useEngineReady();
  const epoch = useMutationEpoch();
  const confirm = useConfirm();
  const [answer, setAnswer] = useState<CalendarEvents>(NO_EVENTS);
  const [form, setForm] = useState<EventForm>(EMPTY_EVENT);
  const [reloads, setReloads] = useState(0);
  const seq = useRef(0);
  const { accountId, projectId, filter } = scope;

  useEffect(() => {
    if (!ready) return;
    const mine = ++seq.current;
    commandApi.getCalendarEvents(accountId, projectId, filter).then(
      (raw) => mine === seq.current && setAnswer(decodeCalendarEvents(raw)),
      (e: unknown) =>
        mine === seq.current &&
        setAnswer({
          ...NO_EVENTS,
          message: t("calendar.toast_events_load_failed", { err: errorText(e) }),
        }),
    );
  }, [ready, accountId, projectId, filter, reloads, epoch]);

  const add = async () => {
    if (form.date === "" || form.event === "") {
      toast.error(t("calendar.toast_event_empty"));
      return;
    }
    try {
      await commandApi.addEconomicEvent(form.date, form.event, form.impact, form.currency, "");
      setForm(EMPTY_EVENT);
      setReloads((n) => n + 1);
      toast.success(t("calendar.toast_event_added"));
    } catch (e) {
      toast.error(t("calendar.toast_event_add_failed", { err: errorText(e) }));
    }
  };

  const remove = async (id: number) => {
    const ok = await confirm({
      title: t("calendar.confirm_delete_event"),
      confirmText: t("calendar.delete"),
      variant: "danger",
    });
    if (!ok) return;
    try {
      await commandApi.deleteEconomicEvent(id);
      setReloads((n) => n + 1);
      toast.success(t("calendar.toast_deleted"));
    } catch (e) {
      toast.error(t("calendar.toast_event_del_failed", { err: errorText(e) }));
    }
  };

  return { answer, form, setForm, add, remove };
}

export type CalendarEventsView = ReturnType<typeof useCalendarEvents>;
