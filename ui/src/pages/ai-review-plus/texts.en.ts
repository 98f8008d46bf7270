// English texts of the platform AI review.
const texts: Record<string, string> = {
  "ai_review_plus.analyzing": "Analyzing",
  "ai_review_plus.ask_btn": "Ask",
  "ai_review_plus.ask_fail": "Follow-up failed: {{reason}}",
  "ai_review_plus.ask_title": "Ask the data",
  "ai_review_plus.badge_default": "Default",
  "ai_review_plus.compare_insufficient":
    "With fewer than 60 trades, only the recent window is shown, with no before/after comparison.",
  "ai_review_plus.compare_note":
    "Comparison basis: last 30 trades vs prior 30 trades; the AI report explains these changes.",
  "ai_review_plus.config_desc":
    "Pick a model tier first, then generate the report. The rule-based diagnosis is fed to the AI automatically as a backend evidence layer.",
  "ai_review_plus.config_title": "AI review settings",
  "ai_review_plus.contributor_symbols": "Contributing symbols",
  "ai_review_plus.copy_fail": "Copy failed: {{reason}}",
  "ai_review_plus.copy_report": "Copy report",
  "ai_review_plus.copy_success": "AI review report copied",
  "ai_review_plus.default_question":
    "Where is the recent strategy degradation most likely coming from?",
  "ai_review_plus.delta_count": "{{v}} trades",
  "ai_review_plus.delta_pct_point": "{{v}} pp",
  "ai_review_plus.delta_prefix": "Change {{delta}}",
  "ai_review_plus.drag_symbols": "Dragging symbols",
  "ai_review_plus.empty_desc":
    "Defaults to the GPT-5.5 Standard tier. Once you click start, the system organizes the evidence and generates a full report.",
  "ai_review_plus.empty_title": "Waiting to start the AI review",
  "ai_review_plus.error_auth_hint": "Sign in again to continue using AI Review.",
  "ai_review_plus.error_auth_title": "Your sign-in has expired",
  "ai_review_plus.error_network_hint": "Check your network connection and retry.",
  "ai_review_plus.error_network_title": "Could not connect to the AI service",
  "ai_review_plus.error_quota_hint":
    "The quota resets on the next calendar day. Please try again later.",
  "ai_review_plus.error_quota_title": "Today's AI quota is used up",
  "ai_review_plus.error_service_hint":
    "The platform could not complete this request. Please retry later.",
  "ai_review_plus.error_service_title": "The AI service is temporarily unavailable",
  "ai_review_plus.ev_avg_loss": "Average loss",
  "ai_review_plus.ev_max_dd": "Max drawdown",
  "ai_review_plus.ev_max_loss_streak": "Longest loss streak",
  "ai_review_plus.ev_net": "Full-sample net profit",
  "ai_review_plus.ev_pf_standardized_sharpe": "Profit factor / standardized daily Sharpe",
  "ai_review_plus.ev_recent_net": "Net profit (last 30)",
  "ai_review_plus.ev_recent_win_rate": "Win rate (last 30)",
  "ai_review_plus.ev_return": "Full-sample return",
  "ai_review_plus.evidence_title": "Evidence draft",
  "ai_review_plus.gen_fail_last": "This run failed; showing the previous result: {{reason}}",
  "ai_review_plus.generating": "Generating",
  "ai_review_plus.hint_pro_exhausted": "Today's quota is used up. It resets after 00:00 tomorrow.",
  "ai_review_plus.hint_sign_in_more": "Sign in to your website account for a larger daily quota.",
  "ai_review_plus.loading_text": "AI is reading the evidence and generating the review…",
  "ai_review_plus.login_expired_desc":
    "To protect platform AI quota, sign in to your website account again after the session expires.",
  "ai_review_plus.login_expired_title": "Sign-in expired",
  "ai_review_plus.model_tier": "Model tier",
  "ai_review_plus.more_models": "More models",
  "ai_review_plus.more_models_desc": "GLM and Grok cross-reference tiers",
  "ai_review_plus.no_account_desc":
    "Select an account or analysis project first, then start the AI review.",
  "ai_review_plus.notes_prefix": "Sample notes: {{notes}}.",
  "ai_review_plus.profile_glm_flash_desc":
    "Backup model. Good for quickly generating reports and everyday follow-up questions.",
  "ai_review_plus.profile_glm_flash_label": "GLM Fast",
  "ai_review_plus.profile_gpt55_high_desc":
    "Emphasizes cross-validation. Good for a deep audit before a formal review.",
  "ai_review_plus.profile_gpt55_high_label": "GPT-5.5 Deep",
  "ai_review_plus.profile_gpt55_low_desc":
    "Faster responses. Good for a quick daily scan of the main risks.",
  "ai_review_plus.profile_gpt55_low_label": "GPT-5.5 Fast",
  "ai_review_plus.profile_gpt55_medium_desc":
    "Default recommendation. Good for a full review, risk audit, and trade improvement suggestions.",
  "ai_review_plus.profile_gpt55_medium_label": "GPT-5.5 Standard",
  "ai_review_plus.profile_gpt55_xhigh_desc":
    "Highest intensity. Good for strict audits before going live or adding a strategy to the library.",
  "ai_review_plus.profile_gpt55_xhigh_label": "GPT-5.5 Ultra",
  "ai_review_plus.profile_grok43_high_desc":
    "High-intensity tier. Good for a second-perspective review of risk conclusions.",
  "ai_review_plus.profile_grok43_high_label": "Grok-4.3 High",
  "ai_review_plus.profile_grok43_low_desc":
    "Lightweight tier. Good for quick summaries and an extra perspective.",
  "ai_review_plus.profile_grok43_low_label": "Grok-4.3 Low",
  "ai_review_plus.profile_grok43_medium_desc":
    "Balanced tier. Good as a cross-reference against GPT-5.5 Standard.",
  "ai_review_plus.profile_grok43_medium_label": "Grok-4.3 Medium",
  "ai_review_plus.quality_badge": "{{label}} · {{n}} trades",
  "ai_review_plus.quality_detail":
    "Currently using {{profile}}. The AI first reads the rule-based diagnosis, core metrics, recent windows, and symbol contribution, then generates the report.",
  "ai_review_plus.quality_label": "AI model",
  "ai_review_plus.quota_exhausted_error":
    "Today's AI quota is used up ({{label}}: {{limit}} per day). It resets after 00:00 tomorrow.",
  "ai_review_plus.quota_exhausted_toast":
    "Today's AI quota is used up ({{label}}: {{limit}} per day)",
  "ai_review_plus.quota_loading": "Reading today's AI quota",
  "ai_review_plus.quota_read_failed": "Could not read today's AI quota",
  "ai_review_plus.quota_status": "{{label}} · Today {{used}}/{{limit}}, {{remaining}} remaining",
  "ai_review_plus.quota_unread": "Today's AI quota not loaded yet",
  "ai_review_plus.regen_bg":
    "Regenerating in the background; the current report is still available.",
  "ai_review_plus.regenerate": "Regenerate",
  "ai_review_plus.relogin_action": "Sign in again",
  "ai_review_plus.report_title": "AI review report",
  "ai_review_plus.retry": "Retry",
  "ai_review_plus.sample_quality_fallback": "Sample quality",
  "ai_review_plus.selected_profile": "Current: {{profile}}",
  "ai_review_plus.stage_formatting": "Building the review report",
  "ai_review_plus.stage_preparing": "Preparing trading evidence",
  "ai_review_plus.stage_title": "AI review progress",
  "ai_review_plus.stage_waiting": "Waiting for the AI",
  "ai_review_plus.start": "Start AI review",
  "ai_review_plus.symbol_item": "{{symbol}} · {{n}} trades",
  "ai_review_plus.val_trades": "{{n}} trades",
  "ai_review_plus.quota_holder_signed_in": "Signed-in user",
  "ai_review_plus.quota_holder_signed_out": "Signed-out user",
  "ai_review_plus.effort_high": "high",
  "ai_review_plus.effort_low": "low",
  "ai_review_plus.effort_medium": "medium",
  "ai_review_plus.effort_xhigh": "xhigh",
};

export default texts;
