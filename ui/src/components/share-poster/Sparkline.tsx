// The poster's small equity line, drawn as plain SVG so the image renders without the chart
// library.
import { useId } from "react";
import { useTranslation } from "react-i18next";
import { formatCurrency } from "../../lib/format";
import { SPARK_HEIGHT, SPARK_WIDTH, sparklineGeometry } from "./posterModel";

export function PosterSparkline({ values }: { values: readonly number[] }) {
  const { t } = useTranslation();
  const gradientId = useId();
  const geo = sparklineGeometry(values);
  if (!geo) {
    return (
      <div className="kv-poster__spark-empty">{t("components.share_poster.no_equity_curve")}</div>
    );
  }
  return (
    <div className="kv-poster__spark">
      <svg
        viewBox={`0 0 ${SPARK_WIDTH} ${SPARK_HEIGHT}`}
        width="100%"
        height={150}
        preserveAspectRatio="none"
        overflow="visible"
        aria-hidden="true"
      >
        <defs>
          <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor={geo.color} stopOpacity={0.32} />
            <stop offset="100%" stopColor={geo.color} stopOpacity={0.02} />
          </linearGradient>
        </defs>
        <line
          x1={0}
          x2={SPARK_WIDTH}
          y1={137}
          y2={137}
          stroke="rgba(232,213,150,0.2)"
          strokeWidth={1}
        />
        <path d={geo.area} fill={`url(#${gradientId})`} stroke="none" />
        <path
          d={geo.line}
          fill="none"
          stroke={geo.color}
          strokeWidth={3.2}
          strokeLinecap="round"
          strokeLinejoin="round"
        />
        <circle
          cx={geo.last.x}
          cy={geo.last.y}
          r={7}
          fill="rgba(15,21,18,0.82)"
          stroke={geo.color}
          strokeWidth={3}
        />
        <circle cx={geo.last.x} cy={geo.last.y} r={2.5} fill="#fffdf4" />
      </svg>
      <div className="kv-poster__spark-ends">
        <span className="kv-poster__spark-initial">INITIAL {formatCurrency(values[0])}</span>
        <span className="kv-poster__spark-final">
          FINAL {formatCurrency(values[values.length - 1])}
        </span>
      </div>
    </div>
  );
}
