// The list of past imports, fetched once the user asks for it.
import { useEffect, useState } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { decodeImportList } from "../../api/decode";
import { useAnalysisResource } from "../../components/analysis";
import { t } from "../../i18n";

type Rec = Record<string, unknown>;

export function useImportHistory() {
  const [asked, setAsked] = useState(false);
  const resource = useAnalysisResource<Rec[]>(
    "import:history",
    async () => decodeImportList(await commandApi.listImports(undefined, false)),
    { cacheKey: ["import:history"], enabled: asked, cache: { refreshEnabled: true } },
  );
  const error = resource.error;
  useEffect(() => {
    if (error) toast.error(`${t("import.history_failed")}${error}`);
  }, [error]);
  // null until asked for and while the first answer is on its way; a failure lists nothing.
  const history = !asked ? null : (resource.data ?? (error ? [] : null));
  return { history, load: () => setAsked(true) };
}
