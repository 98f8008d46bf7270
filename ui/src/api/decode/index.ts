// Decoders from the engine's answers to the types the pages read.
export { decodeCorePack, decodeMetrics, type CorePack } from "./corePack";
export {
  decodeAccountList,
  decodeEaRuns,
  decodeImportList,
  decodeTradePage,
  type TradePage,
} from "./lists";
export { figureOf, isRecord, type Rec } from "./shape";
