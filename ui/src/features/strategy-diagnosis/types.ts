// A diagnosis finding: its tone, title and detail, shared by every analysis' findings.
export type FindingTone = "good" | "info" | "warn" | "danger";

export interface Finding {
  tone: FindingTone;
  title: string;
  detail: string;
}
