// What the psychology diagnosis reads of the engine's summary: the score, the points deducted per
// dimension, the flagged issues and six sections, each available or not.
export interface PsychologySection {
  available?: boolean;
  reason?: string;
  verdict?: string;
  [key: string]: unknown;
}

export interface PsychologySummaryReply {
  score: number;
  grade: string;
  summary: string;
  deductions: Record<string, number>;
  issues: { key: string; label: string; verdict: string; severity: string; advice?: string }[];
  revenge_trading: PsychologySection;
  overconfidence: PsychologySection;
  loss_aversion: PsychologySection;
  decision_cooling: PsychologySection;
  fatigue: PsychologySection;
  weekly_emotion: PsychologySection;
}
