// The settings page: appearance, updates, the web account and the brand card, each a card of
// its own.
import { useMemo } from "react";
import { AccountCard } from "./AccountCard";
import { BrandQr } from "./BrandQr";
import { useTranslation } from "react-i18next";
import { Download, Play, RefreshCw, ShieldCheck, Sparkles } from "lucide-react";
import { Button } from "../../components/analysis/Button";
import { builtinBrand, siteNameText } from "../../frame/brand";
import { SUPPORTED_LANGUAGES, currentLanguage, displayLocale, switchLanguage } from "../../i18n";
import { formatMoment } from "../../lib/format";
import { useAppStore } from "../../stores/appStore";
import type { Theme } from "../../stores/types";
import { selectAvailableUpdate, useUpdateStore } from "../../update/updateStore";
import {
  currentVersionText,
  latestVersionText,
  updateCardActions,
  updateStatusLine,
} from "./updateCardModel";

const THEMES: Theme[] = ["light", "dark", "system"];
const CARD = "rounded-xl border border-border-subtle bg-bg-surface p-4";

function Choice({
  active,
  onClick,
  children,
  testId,
}: {
  active: boolean;
  onClick: () => void;
  children: string;
  testId?: string;
}) {
  return (
    <Button
      size="sm"
      variant={active ? "default" : "outline"}
      aria-pressed={active}
      onClick={onClick}
      data-testid={testId}
    >
      {children}
    </Button>
  );
}

function AppearanceCard() {
  const { t } = useTranslation();
  const theme = useAppStore((s) => s.theme);
  const setTheme = useAppStore((s) => s.setTheme);
  const lang = currentLanguage();
  return (
    <section className={CARD} data-testid="settings-appearance">
      <h2 className="mb-3 text-sm font-semibold">{t("settings.appearance")}</h2>
      <div className="flex flex-col gap-3">
        <div className="flex flex-wrap items-center gap-2">
          <span className="w-16 text-xs text-text-muted">{t("settings.theme")}</span>
          {THEMES.map((x) => (
            <Choice key={x} active={theme === x} onClick={() => setTheme(x)}>
              {t(`settings.themes.${x}`)}
            </Choice>
          ))}
        </div>
        <div className="flex flex-wrap items-center gap-2">
          <span className="w-16 text-xs text-text-muted">{t("settings.language")}</span>
          {SUPPORTED_LANGUAGES.map((x) => (
            <Choice
              key={x}
              active={lang === x}
              onClick={() => void switchLanguage(x)}
              testId={`settings-lang-${x}`}
            >
              {t(`settings.languages.${x}`)}
            </Choice>
          ))}
        </div>
      </div>
    </section>
  );
}

function UpdateCard() {
  const { t } = useTranslation();
  const s = useUpdateStore();
  const update = selectAvailableUpdate(s);
  const [key, values] = updateStatusLine(s, (ms) => formatMoment(ms, displayLocale()));
  const actions = updateCardActions(s);
  const checking = s.status === "checking";
  const downloading = s.status === "downloading";
  const installing = s.status === "installing";
  return (
    <section className={CARD} data-testid="settings-update">
      <h2 className="mb-3 text-sm font-semibold">{t("settings.update.title")}</h2>
      <div className="flex items-start gap-3">
        <Sparkles className="mt-0.5 h-5 w-5 shrink-0 text-accent" />
        <div>
          <div className="font-medium">
            {update?.latestVersion
              ? t("settings.update.available_title", { version: update.latestVersion })
              : t("settings.update.keep_latest")}
          </div>
          <div className="text-xs text-text-muted" data-testid="settings-update-status">
            {t(key, values)}
          </div>
        </div>
      </div>
      <div className="mt-3 grid grid-cols-2 gap-2 text-sm">
        <div className="rounded-lg border border-border-subtle p-2">
          <div className="text-xs text-text-muted">{t("settings.update.current_version")}</div>
          <div className="font-medium">{currentVersionText(s)}</div>
        </div>
        <div className="rounded-lg border border-border-subtle p-2">
          <div className="text-xs text-text-muted">{t("settings.update.latest_version")}</div>
          <div className="font-medium">{latestVersionText(s)}</div>
        </div>
      </div>
      <div className="mt-3 flex flex-wrap gap-2">
        <Button
          size="sm"
          disabled={checking || downloading || installing}
          onClick={() => void s.checkForUpdates({ silent: false, showDialog: true, force: true })}
          data-testid="settings-update-check"
        >
          <RefreshCw className={`h-4 w-4 ${checking ? "animate-spin" : ""}`} />
          {t("settings.update.check")}
        </Button>
        {actions.install && (
          <Button
            size="sm"
            variant="outline"
            disabled={installing}
            onClick={() => void s.installDownloadedUpdate()}
          >
            <Play className="h-4 w-4" />
            {t("settings.update.install_now")}
          </Button>
        )}
        {actions.download && (
          <Button
            size="sm"
            variant="outline"
            disabled={downloading || installing}
            onClick={() => void s.downloadAvailableUpdate()}
          >
            <Download className="h-4 w-4" />
            {downloading ? t("settings.update.downloading") : t("settings.update.download_update")}
          </Button>
        )}
        {actions.view && (
          <Button size="sm" variant="ghost" onClick={s.openUpdateDialog}>
            {t("settings.update.view_update")}
          </Button>
        )}
      </div>
    </section>
  );
}

function BrandCard() {
  const { t } = useTranslation();
  const brand = useMemo(() => builtinBrand(), []);
  const facts: [string, string][] = [
    ["settings.brand.site_name", siteNameText(brand.siteName)],
    ["settings.brand.site_url", brand.siteUrl],
    ["settings.brand.software_id", t("settings.brand.displayed_official")],
    ["settings.brand.wechat", brand.qrLabel],
    ["settings.brand.service_desc", brand.slogan],
    ["settings.brand.source", t("settings.brand.kept_consistent")],
  ];
  return (
    <section className={`${CARD} lg:col-span-2`} data-testid="settings-brand">
      <div className="mb-3 flex items-center gap-2">
        <ShieldCheck className="h-5 w-5 text-accent" />
        <h2 className="text-sm font-semibold">{t("settings.brand.title")}</h2>
        <span className="rounded-full bg-success/10 px-2 py-0.5 text-xs text-success">
          {t("settings.brand.maintained")}
        </span>
      </div>
      <p className="rounded-lg bg-bg-hover p-3 text-xs text-text-muted">
        {t("settings.brand.intro")}
      </p>
      <dl className="mt-3 grid gap-2 text-sm sm:grid-cols-2 lg:grid-cols-3">
        {facts.map(([label, value]) => (
          <div key={label} className="rounded-lg border border-border-subtle p-2">
            <dt className="text-xs text-text-muted">{t(label)}</dt>
            <dd className="font-medium break-all">{value}</dd>
          </div>
        ))}
      </dl>
      <BrandQr src={brand.qrCodeUrl} />
    </section>
  );
}

// Appearance, software update, the web account and the official brand information.
export function SettingsPage() {
  const { t } = useTranslation();
  return (
    <div className="space-y-4" data-testid="settings-page">
      <h1 className="text-lg font-semibold">{t("settings.title")}</h1>
      <div className="grid gap-4 lg:grid-cols-2">
        <div className="flex flex-col gap-4">
          <AppearanceCard />
          <UpdateCard />
        </div>
        <AccountCard />
        <BrandCard />
      </div>
    </div>
  );
}
