// The insights page kit: the framing pieces every insight page shares.
export { boldMarkdownPieces, renderBoldMarkdown, type TextPiece } from "./boldMarkdown";
export {
  insightButtonClass,
  insightInputClass,
  insightToneClass,
  type InsightTone,
} from "./classes";
export {
  InsightBadge,
  InsightEmpty,
  InsightError,
  InsightField,
  InsightLoading,
  InsightSection,
} from "./InsightParts";
export { insightFrame, standingInsightFrame, type InsightFrameTexts } from "./insightFrame";
