// English texts of the settings page's web-account card and sign-in dialog.
const texts: Record<string, string> = {
  "settings.account.device": "This device: ",
  "settings.account.free_hint": "Free features need no sign-in",
  "settings.account.intro":
    "The app works right away. Local analysis, EA review browsing, video links and auto-update don't require sign-in; a website account is only used for favorites, history, update subscriptions, cloud settings and review feedback.",
  "settings.account.logged_in": "Signed in",
  "settings.account.login": "Sign in",
  "settings.account.login_action": "Sign in",
  "settings.account.logout": "Sign out",
  "settings.account.modal_desc":
    "Free features need no sign-in; an account enables favorites, history, update subscriptions and cloud settings.",
  "settings.account.modal_title": "Sign in to your website account",
  "settings.account.not_logged_in": "Not signed in",
  "settings.account.optional": "Optional",
  "settings.account.password_label": "Password",
  "settings.account.password_placeholder": "Enter your password",
  "settings.account.status": "Account status: ",
  "settings.account.status_connected": "Website account connected",
  "settings.account.status_local_only": "Not signed in — local use is unaffected",
  "settings.account.subtitle_default":
    "Sign in to enable sync, community and review-update subscriptions",
  "settings.account.sync": "Sync account",
  "settings.account.title": "Website Account",
  "settings.account.toast_logged_in": "Signed in",
  "settings.account.toast_logged_out": "Signed out",
  "settings.account.toast_login_failed": "Sign-in failed: ",
  "settings.account.toast_logout_failed": "Sign-out failed: ",
  "settings.account.toast_need_credentials": "Enter your account and password",
  "settings.account.toast_sync_failed": "Failed to refresh sign-in status: ",
  "settings.account.toast_sync_none": "Not signed in — core features remain available",
  "settings.account.toast_synced": "Account status synced",
  "settings.account.username_label": "Account / Email",
  "settings.account.username_placeholder": "Enter your account or email",
};

export default texts;
