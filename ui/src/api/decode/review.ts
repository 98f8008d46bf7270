// What the engine answers for the rule-based trade review: a summary, patterns and advice, each
// with the figures it rests on. Without trades each part says only that it needs them.

export type ReviewUnavailable = { available: false; unavailable_reason: "trade_data_required" };

/** The figures a finding rests on; which ones depends on the finding. */
export type ReviewBasis = Record<string, number | string | null>;

export type ReviewSummaryReply =
  | ReviewUnavailable
  | {
      available: true;
      generated_by: "rules";
      headline: string;
      strengths: string[];
      weaknesses: string[];
      /** Null where the metric has no value (a profit factor without losses). */
      figures: {
        trade_count: number;
        net_profit: number | null;
        return_pct: number | null;
        win_rate: number | null;
        profit_factor: number | null;
        expectancy: number | null;
        max_drawdown_pct: number | null;
      };
    };

export type ReviewPattern = { id: string; title: string; detail: string; evidence: ReviewBasis };

export type ReviewPatternsReply =
  | ReviewUnavailable
  | {
      available: true;
      generated_by: "rules";
      /** A group (symbol, hour, day, side) needs this many trades to be judged. */
      min_group_trades: number;
      trade_count: number;
      patterns: ReviewPattern[];
    };

export type ReviewAdvice = {
  id: string;
  priority: "high" | "medium" | "low";
  text: string;
  basis: ReviewBasis;
};

export type ReviewAdviceReply =
  ReviewUnavailable | { available: true; generated_by: "rules"; advice: ReviewAdvice[] };

/** The three parts at once; available as the summary is. */
export type ReviewFullReply = {
  summary: ReviewSummaryReply;
  patterns: ReviewPatternsReply;
  advice: ReviewAdviceReply;
  generated_by: "rules";
  available: boolean;
  unavailable_reason?: "trade_data_required";
};
