// The bar over an analysis that says what the figures rest on: the scope, the initial balance and
// how sure each input is, with an editor for the basis where it was estimated.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { formatBalanceLabel } from "../../lib/format";
import { Button } from "./Button";
import { cx } from "./cx";
import { CheckIcon, QuestionIcon, WarningIcon } from "./icons";
import {
  basisFields,
  basisFromFields,
  qualityTag,
  summarizeQuality,
  type BasisFields,
} from "./qualityItems";
import type { AnalysisBasisView, AnalysisScopeView, QualityItem, QualityLevel } from "./types";

export interface AnalysisQualityBarProps {
  scope: AnalysisScopeView;
  basis: AnalysisBasisView;
  items?: readonly QualityItem[];
  className?: string;
}

const LEVEL_ICON: Record<QualityLevel, typeof CheckIcon> = {
  ok: CheckIcon,
  estimated: QuestionIcon,
  missing: WarningIcon,
  info: QuestionIcon,
};

export function AnalysisQualityBar({
  scope,
  basis,
  items = [],
  className,
}: AnalysisQualityBarProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const summary = summarizeQuality(scope, basis, items, t);
  const tag = qualityTag(summary, t);
  if (!tag) return null;
  const TagIcon = tag.tone === "danger" ? WarningIcon : QuestionIcon;
  return (
    <div className={cx("kv-quality", className)}>
      <button
        type="button"
        className={`kv-quality__tag kv-quality__tag--${tag.tone}`}
        aria-expanded={open}
        title={t(
          open
            ? "components.quality_bar.toggle_collapse_caliber"
            : "components.quality_bar.toggle_view_caliber",
        )}
        onClick={() => setOpen((v) => !v)}
      >
        <TagIcon size={13} />
        {tag.text}
      </button>
      {open ? (
        <div className="kv-quality__panel">
          <BasisEditor basis={basis} />
          <div className="kv-quality__grid">
            {summary.items.map((item, i) => {
              const Glyph = LEVEL_ICON[item.level] ?? QuestionIcon;
              return (
                <div key={i} className="kv-quality__item">
                  <div className="kv-quality__item-head">
                    <span className="kv-quality__item-label">{item.label}</span>
                    <span className={`kv-quality__level kv-quality__level--${item.level}`}>
                      <Glyph size={11} />
                      {t(`components.quality_bar.level_${item.level}`)}
                    </span>
                  </div>
                  <p className="kv-quality__item-detail">{item.detail}</p>
                </div>
              );
            })}
          </div>
        </div>
      ) : null}
    </div>
  );
}

function BasisEditor({ basis }: { basis: AnalysisBasisView }) {
  const { t } = useTranslation();
  const [fields, setFields] = useState<BasisFields>(() => basisFields(basis));
  // Refill from the basis when it changes underneath the unsaved input.
  useEffect(() => {
    setFields(basisFields(basis));
  }, [basis.scopeKey, basis.initialBalance, basis.currency, basis.leverage, basis.riskPct]);

  const typed = basisFromFields(fields, basis);
  const set = (name: keyof BasisFields) => (e: React.ChangeEvent<HTMLInputElement>) =>
    setFields((f) => ({ ...f, [name]: e.target.value }));

  return (
    <div className="kv-basis">
      <div className="kv-basis__head">
        <span className="kv-basis__title">{t("components.quality_bar.unified_basis")}</span>
        <span className="kv-basis__hint">
          {t("components.quality_bar.save_hint", {
            value: formatBalanceLabel(typed.initialBalance, typed.currency),
          })}
        </span>
      </div>
      <div className="kv-basis__fields">
        <label className="kv-basis__field">
          <span>{t("components.quality_bar.initial_balance")}</span>
          <input
            type="number"
            min={0}
            value={fields.initialBalance}
            onChange={set("initialBalance")}
          />
        </label>
        <label className="kv-basis__field">
          <span>{t("components.quality_bar.currency")}</span>
          <input
            type="text"
            maxLength={8}
            className="kv-basis__currency"
            value={fields.currency}
            onChange={set("currency")}
          />
        </label>
        <label className="kv-basis__field">
          <span>{t("components.quality_bar.leverage")}</span>
          <span className="kv-basis__affix">
            <em>1:</em>
            <input type="number" min={0} value={fields.leverage} onChange={set("leverage")} />
          </span>
        </label>
        <label className="kv-basis__field">
          <span>{t("components.quality_bar.default_risk")}</span>
          <span className="kv-basis__affix">
            <input
              type="number"
              min={0}
              step="0.1"
              value={fields.riskPct}
              onChange={set("riskPct")}
            />
            <em>%</em>
          </span>
        </label>
        <div className="kv-basis__actions">
          <Button size="sm" onClick={() => basis.setBasis(typed)}>
            {t("components.quality_bar.apply")}
          </Button>
          <Button size="sm" variant="outline" onClick={() => basis.resetBasis()}>
            {t("components.quality_bar.reset")}
          </Button>
        </div>
      </div>
    </div>
  );
}
