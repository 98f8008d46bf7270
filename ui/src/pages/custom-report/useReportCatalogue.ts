// The engine's report components and quick templates, asked for together each time the engine
// becomes ready; the full-analysis template, when offered, becomes the selection.
import { useEffect, useState } from "react";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { useEngineReady } from "../../stores/appStore";
import {
  PRESELECTED_TEMPLATE,
  readComponents,
  readTemplates,
  type ReportComponent,
  type ReportTemplate,
} from "./customReportModel";

export function useReportCatalogue(onPreselect: (ids: string[]) => void) {
  const ready = useEngineReady();
  const [components, setComponents] = useState<ReportComponent[]>([]);
  const [templates, setTemplates] = useState<ReportTemplate[]>([]);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (!ready) {
      setError(null);
      return;
    }
    let live = true;
    Promise.all([commandApi.listReportComponents(), commandApi.listReportTemplates()]).then(
      ([c, tpl]) => {
        if (!live) return;
        const list = readTemplates(tpl);
        setComponents(readComponents(c));
        setTemplates(list);
        setError(null);
        const full = list.find((x) => x.id === PRESELECTED_TEMPLATE);
        if (full) onPreselect(full.components);
      },
      (failure: unknown) => {
        if (!live) return;
        setComponents([]);
        setTemplates([]);
        setError(errorText(failure));
      },
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ready]);

  return { components, templates, error };
}
