// The line series of a chart, replaced as a whole when the series it draws change.
import {
  LineSeries,
  type IChartApi,
  type ISeriesApi,
  type LineSeriesPartialOptions,
} from "lightweight-charts";
import { shownText } from "../../i18n/zhHant";
import { resolveColor } from "./themeColors";

/** Removes the previous lines and adds one per entry, coloured and titled as the entry says. */
export function replaceLines(
  chart: IChartApi,
  previous: readonly ISeriesApi<"Line">[],
  entries: readonly { label: string; color: string }[],
  options: LineSeriesPartialOptions = {},
): ISeriesApi<"Line">[] {
  for (const line of previous) {
    try {
      chart.removeSeries(line);
    } catch {
      // Already gone with an earlier chart.
    }
  }
  return entries.map((entry) =>
    chart.addSeries(LineSeries, {
      color: resolveColor(entry.color),
      lineWidth: 1,
      priceLineVisible: false,
      lastValueVisible: false,
      title: shownText(entry.label),
      ...options,
    }),
  );
}
