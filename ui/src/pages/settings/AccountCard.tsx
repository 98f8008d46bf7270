import { useEffect, useState } from "react";
import { useSearchParams } from "react-router-dom";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { CircleUserRound, Loader2, LogIn, RefreshCw, ShieldAlert } from "lucide-react";
import { Button, Modal } from "../../components/analysis";
import { errorText } from "../../errors/errorText";
import { useAuthStore } from "../../stores/authStore";
import { protectionNoticeText } from "../../stores/protectionNotices";

const CARD = "rounded-xl border border-border-subtle bg-bg-surface p-4";
type Rec = Record<string, unknown>;
const text = (v: unknown) => (typeof v === "string" && v.trim() !== "" ? v : null);

/** The name shown for the signed-in user: nickname, user name, e-mail, else nothing. */
export function displayName(user: Rec | null | undefined): string | null {
  return text(user?.nickname) ?? text(user?.username) ?? text(user?.email);
}

function SignInDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t } = useTranslation();
  const loading = useAuthStore((s) => s.loading);
  const login = useAuthStore((s) => s.login);
  const [username, setUsername] = useState("");
  const [password, setPassword] = useState("");
  // Why the last attempt failed, kept in the dialog (a refused key folder says what to do).
  const [failure, setFailure] = useState<string | null>(null);
  const filled = username.trim() !== "" && password !== "";
  const submit = async () => {
    if (username.trim() === "" || password === "") {
      toast.warning(t("settings.account.toast_need_credentials"));
      return;
    }
    try {
      await login(username, password);
      setPassword("");
      setFailure(null);
      onClose();
      toast.success(t("settings.account.toast_logged_in"));
    } catch (e) {
      const why = errorText(e);
      setFailure(why);
      toast.error(t("settings.account.toast_login_failed") + why);
    }
  };
  return (
    <Modal
      open={open}
      onOpenChange={(o) => {
        if (!o && !loading) onClose();
      }}
      size="sm"
      title={t("settings.account.modal_title")}
      description={t("settings.account.modal_desc")}
      footer={
        <>
          <Button variant="outline" disabled={loading} onClick={onClose}>
            {t("common.cancel")}
          </Button>
          <Button
            disabled={loading || !filled}
            onClick={() => void submit()}
            data-testid="sign-in-submit"
          >
            {loading ? <Loader2 className="h-4 w-4 animate-spin" /> : <LogIn className="h-4 w-4" />}
            {t("settings.account.login_action")}
          </Button>
        </>
      }
    >
      <form
        className="flex flex-col gap-3"
        data-testid="sign-in-dialog"
        onSubmit={(e) => {
          e.preventDefault();
          if (filled && !loading) void submit();
        }}
      >
        <label className="flex flex-col gap-1 text-sm">
          {t("settings.account.username_label")}
          <input
            className="rounded-lg border border-border-subtle bg-bg-base px-3 py-1.5"
            autoComplete="username"
            placeholder={t("settings.account.username_placeholder")}
            value={username}
            onChange={(e) => setUsername(e.target.value)}
            data-testid="sign-in-username"
          />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          {t("settings.account.password_label")}
          <input
            type="password"
            className="rounded-lg border border-border-subtle bg-bg-base px-3 py-1.5"
            autoComplete="current-password"
            placeholder={t("settings.account.password_placeholder")}
            value={password}
            onChange={(e) => setPassword(e.target.value)}
            data-testid="sign-in-password"
          />
        </label>
        {failure && (
          <p
            className="whitespace-pre-line text-xs text-danger"
            role="alert"
            data-testid="sign-in-error"
          >
            {failure}
          </p>
        )}
        <button type="submit" hidden />
      </form>
    </Modal>
  );
}

// The web account: who is signed in on this device, sync and sign-out, or the sign-in dialog.
export function AccountCard() {
  const { t } = useTranslation();
  const state = useAuthStore((s) => s.state) as Rec | null;
  const loading = useAuthStore((s) => s.loading);
  const refresh = useAuthStore((s) => s.refresh);
  const logout = useAuthStore((s) => s.logout);
  const notices = useAuthStore((s) => s.notices);
  const dismissNotices = useAuthStore((s) => s.dismissNotices);
  const [params, setParams] = useSearchParams();
  const [dialog, setDialog] = useState(false);
  const signedIn = state?.authenticated === true;
  const user = (state?.user as Rec | null | undefined) ?? null;

  useEffect(() => {
    if (params.get("login") !== "1") return;
    setDialog(true);
    const next = new URLSearchParams(params);
    next.delete("login");
    setParams(next, { replace: true });
  }, [params, setParams]);

  const sync = async () => {
    try {
      await refresh();
      const now = useAuthStore.getState().state as Rec | null;
      if (now?.authenticated === true) toast.success(t("settings.account.toast_synced"));
      else toast.info(t("settings.account.toast_sync_none"));
    } catch (e) {
      toast.error(t("settings.account.toast_sync_failed") + errorText(e));
    }
  };
  const signOut = async () => {
    try {
      await logout();
      toast.success(t("settings.account.toast_logged_out"));
    } catch (e) {
      toast.error(t("settings.account.toast_logout_failed") + errorText(e));
    }
  };

  return (
    <section className={CARD} data-testid="settings-account">
      <h2 className="mb-3 text-sm font-semibold">{t("settings.account.title")}</h2>
      <div className="flex items-start gap-3">
        <CircleUserRound className="mt-0.5 h-6 w-6 shrink-0 text-accent" />
        <div className="min-w-0 flex-1">
          <div className="font-medium" data-testid="settings-account-name">
            {(signedIn && displayName(user)) || t("settings.account.not_logged_in")}
          </div>
          <div className="text-xs text-text-muted">
            {(signedIn && text(user?.email)) || t("settings.account.subtitle_default")}
          </div>
        </div>
        <span
          className={`rounded-full px-2 py-0.5 text-xs ${signedIn ? "bg-success/10 text-success" : "bg-bg-hover text-text-muted"}`}
        >
          {signedIn ? t("settings.account.logged_in") : t("settings.account.optional")}
        </span>
      </div>
      {notices.length > 0 && (
        <div
          className="mt-3 flex items-start gap-2 rounded-lg border border-warning/40 bg-warning/10 p-3 text-xs"
          role="status"
          data-testid="settings-account-notice"
        >
          <ShieldAlert className="mt-0.5 h-4 w-4 shrink-0 text-warning" />
          <div className="min-w-0 flex-1 space-y-1">
            {notices.map((n, i) => (
              <p key={i}>{protectionNoticeText(n, t)}</p>
            ))}
          </div>
          <Button
            size="sm"
            variant="outline"
            onClick={dismissNotices}
            data-testid="settings-account-notice-close"
          >
            {t("common.close")}
          </Button>
        </div>
      )}
      <p className="mt-3 rounded-lg bg-bg-hover p-3 text-xs text-text-muted">
        {t("settings.account.intro")}
      </p>
      <div className="mt-2 space-y-1 text-xs">
        <div>
          {t("settings.account.device")}
          <span className="font-mono">{text(state?.deviceId) ?? "-"}</span>
        </div>
        <div data-testid="settings-account-status">
          {t("settings.account.status")}
          {signedIn
            ? t("settings.account.status_connected")
            : t("settings.account.status_local_only")}
        </div>
      </div>
      <div className="mt-3 flex flex-wrap items-center gap-2">
        {signedIn ? (
          <>
            <Button size="sm" variant="outline" disabled={loading} onClick={() => void sync()}>
              <RefreshCw className={`h-4 w-4 ${loading ? "animate-spin" : ""}`} />
              {t("settings.account.sync")}
            </Button>
            <Button
              size="sm"
              variant="destructive"
              disabled={loading}
              onClick={() => void signOut()}
              data-testid="settings-account-logout"
            >
              {t("settings.account.logout")}
            </Button>
          </>
        ) : (
          <>
            <Button size="sm" onClick={() => setDialog(true)} data-testid="settings-account-login">
              <LogIn className="h-4 w-4" />
              {t("settings.account.login")}
            </Button>
            <span className="text-xs text-text-muted">{t("settings.account.free_hint")}</span>
          </>
        )}
      </div>
      <SignInDialog open={dialog} onClose={() => setDialog(false)} />
    </section>
  );
}
