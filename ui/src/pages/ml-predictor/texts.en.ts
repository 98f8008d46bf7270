// Texts of the win-rate tendency page.
const texts: Record<string, string> = {
  "insights_plus.ml.calib_hint": "Model probability vs actual win rate (ideal is the diagonal)",
  "insights_plus.ml.calib_title": "Calibration curve",
  "insights_plus.ml.col_actual_winrate": "Actual win rate",
  "insights_plus.ml.col_bias": "Bias",
  "insights_plus.ml.col_bin": "Bin",
  "insights_plus.ml.col_pred_prob": "Avg model probability",
  "insights_plus.ml.col_samples": "Samples",
  "insights_plus.ml.confidence": "Distance from 50%: {{v}}",
  "insights_plus.ml.empty_insufficient": "Not enough samples to train yet",
  "insights_plus.ml.empty_no_scope": "Select an account or analysis project",
  "insights_plus.ml.error_title": "Win-rate tendency analysis failed",
  "insights_plus.ml.feature_context": "Feature context",
  "insights_plus.ml.features.duration_hours": "Holding time (hours)",
  "insights_plus.ml.features.duration_sec": "Holding time (seconds)",
  "insights_plus.ml.features.hour": "Hour",
  "insights_plus.ml.features.lots": "Lots",
  "insights_plus.ml.features.open_hour": "Open hour",
  "insights_plus.ml.features.open_month": "Open month",
  "insights_plus.ml.features.open_price": "Open price",
  "insights_plus.ml.features.open_weekday": "Open weekday",
  "insights_plus.ml.features.prev_profit": "Previous trade P&L",
  "insights_plus.ml.features.rolling_profit_mean_10": "Mean P&L of last 10",
  "insights_plus.ml.features.rolling_profit_std_10": "P&L spread of last 10",
  "insights_plus.ml.features.rolling_win_rate_10": "Win rate of last 10",
  "insights_plus.ml.features.side_buy": "Buy side",
  "insights_plus.ml.features.side_sell": "Sell side",
  "insights_plus.ml.features.weekday": "Weekday",
  "insights_plus.ml.fi_hint":
    "Weights on standardised features: green raises the win tendency, red lowers it",
  "insights_plus.ml.fi_title": "Feature importance",
  "insights_plus.ml.header_sub":
    "Lightweight historical feature model · based on {{n}} historical trades",
  "insights_plus.ml.header_title": "Win-rate tendency analysis",
  "insights_plus.ml.kpi_accuracy": "Overall forward-validation accuracy",
  "insights_plus.ml.kpi_accuracy_hint": "Baseline {{v}}",
  "insights_plus.ml.kpi_auc": "AUC",
  "insights_plus.ml.kpi_cv_accuracy": "Mean accuracy across forward folds",
  "insights_plus.ml.kpi_f1": "F1",
  "insights_plus.ml.label_loss": "Loss-leaning sample",
  "insights_plus.ml.label_win": "Win-leaning sample",
  "insights_plus.ml.notice_boundary_body":
    "The model is trained on earlier trades and checked on later ones; it describes tendencies in your history and does not forecast the market.",
  "insights_plus.ml.notice_boundary_title": "Result boundary",
  "insights_plus.ml.notice_weak_body":
    "The current model improves on the baseline by less than 5 percentage points; treat feature importance only as a review clue, not as an entry basis.",
  "insights_plus.ml.notice_weak_title": "Insufficient model edge",
  "insights_plus.ml.profit_tendency": "Leans toward winning samples",
  "insights_plus.ml.quality_detail_ok":
    "The model only explains win/loss tendencies in historical samples; it is not a signal for the next trade.",
  "insights_plus.ml.quality_detail_weak":
    "Few samples make the model less stable; treat it only as a review clue.",
  "insights_plus.ml.quality_label": "Machine learning",
  "insights_plus.ml.reanalyze": "Re-analyze",
  "insights_plus.ml.tendency_hint":
    "The model's score for the features of the most recent trade, for review only",
  "insights_plus.ml.tendency_title": "Illustrative score for recent historical features",
  "insights_plus.ml.training": "Training ML model…",
};

export default texts;
