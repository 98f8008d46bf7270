// Findings from the degradation warning: how serious the decay is and since when.
import { readObject, readText, translate, type Translate } from "./readers";
import type { Finding } from "./types";

export function diagnoseDegradation(result: unknown, t: Translate = translate): Finding[] {
  if (result === null || result === undefined) return [];
  const r = readObject(result);
  if (r.available === false) return [];
  const level =
    r.risk_level === undefined || r.risk_level === null ? "watch" : readText(r.risk_level);
  const confidence = readObject(r.confidence);
  const start = readText(r.degradation_start);
  const out: Finding[] = [];

  if (level === "critical" || level === "warning") {
    const prefix = start !== "" ? t("diagnosis.deg_start_prefix", { start }) : "";
    out.push({
      tone: "danger",
      title: t("diagnosis.deg_critical_title"),
      detail: t("diagnosis.deg_critical_detail", { prefix }),
    });
  } else if (level === "watch") {
    out.push({
      tone: "warn",
      title: t("diagnosis.deg_watch_title"),
      detail: t("diagnosis.deg_watch_detail"),
    });
  } else {
    out.push({
      tone: "good",
      title: t("diagnosis.deg_ok_title"),
      detail: t("diagnosis.deg_ok_detail"),
    });
  }
  const message = confidence.message;
  if (message !== undefined && message !== null && message !== "") {
    out.push({
      tone: confidence.level === "high" ? "info" : "warn",
      title: t("diagnosis.confidence_title"),
      detail: String(message),
    });
  }
  return out;
}
