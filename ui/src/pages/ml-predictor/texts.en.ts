// Texts of the win-rate tendency page.
const texts: Record<string, string> = {
  "ml_predictor.calib_hint": "Model probability vs actual win rate (ideal is the diagonal)",
  "ml_predictor.calib_title": "Calibration curve",
  "ml_predictor.col_actual_winrate": "Actual win rate",
  "ml_predictor.col_bias": "Bias",
  "ml_predictor.col_bin": "Bin",
  "ml_predictor.col_pred_prob": "Avg model probability",
  "ml_predictor.col_samples": "Samples",
  "ml_predictor.confidence": "Distance from 50%: {{v}}",
  "ml_predictor.empty_insufficient": "Not enough samples to train yet",
  "ml_predictor.empty_no_scope": "Select an account or analysis project",
  "ml_predictor.error_title": "Win-rate tendency analysis failed",
  "ml_predictor.feature_context": "Feature context",
  "ml_predictor.features.duration_hours": "Holding time (hours)",
  "ml_predictor.features.duration_sec": "Holding time (seconds)",
  "ml_predictor.features.hour": "Hour",
  "ml_predictor.features.lots": "Lots",
  "ml_predictor.features.open_hour": "Open hour",
  "ml_predictor.features.open_month": "Open month",
  "ml_predictor.features.open_price": "Open price",
  "ml_predictor.features.open_weekday": "Open weekday",
  "ml_predictor.features.prev_profit": "Previous trade P&L",
  "ml_predictor.features.rolling_profit_mean_10": "Mean P&L of last 10",
  "ml_predictor.features.rolling_profit_std_10": "P&L spread of last 10",
  "ml_predictor.features.rolling_win_rate_10": "Win rate of last 10",
  "ml_predictor.features.side_buy": "Buy side",
  "ml_predictor.features.side_sell": "Sell side",
  "ml_predictor.features.weekday": "Weekday",
  "ml_predictor.fi_hint":
    "Weights on standardised features: green raises the win tendency, red lowers it",
  "ml_predictor.fi_title": "Feature importance",
  "ml_predictor.header_sub":
    "Lightweight historical feature model · based on {{n}} historical trades",
  "ml_predictor.header_title": "Win-rate tendency analysis",
  "ml_predictor.kpi_accuracy": "Overall forward-validation accuracy",
  "ml_predictor.kpi_accuracy_hint": "Baseline {{v}}",
  "ml_predictor.kpi_auc": "AUC",
  "ml_predictor.kpi_cv_accuracy": "Mean accuracy across forward folds",
  "ml_predictor.kpi_f1": "F1",
  "ml_predictor.label_loss": "Loss-leaning sample",
  "ml_predictor.label_win": "Win-leaning sample",
  "ml_predictor.notice_boundary_body":
    "The model is trained on earlier trades and checked on later ones; it describes tendencies in your history and does not forecast the market.",
  "ml_predictor.notice_boundary_title": "Result boundary",
  "ml_predictor.notice_weak_body":
    "The current model improves on the baseline by less than 5 percentage points; treat feature importance only as a review clue, not as an entry basis.",
  "ml_predictor.notice_weak_title": "Insufficient model edge",
  "ml_predictor.profit_tendency": "Leans toward winning samples",
  "ml_predictor.quality_detail_ok":
    "The model only explains win/loss tendencies in historical samples; it is not a signal for the next trade.",
  "ml_predictor.quality_detail_weak":
    "Few samples make the model less stable; treat it only as a review clue.",
  "ml_predictor.quality_label": "Machine learning",
  "ml_predictor.reanalyze": "Re-analyze",
  "ml_predictor.tendency_hint":
    "The model's score for the features of the most recent trade, for review only",
  "ml_predictor.tendency_title": "Illustrative score for recent historical features",
  "ml_predictor.training": "Training ML model…",
};

export default texts;
