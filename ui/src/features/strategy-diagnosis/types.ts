export type FindingTone = "good" | "info" | "warn" | "danger";

export interface Finding {
  tone: FindingTone;
  title: string;
  detail: string;
}
