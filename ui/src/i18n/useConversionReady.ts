// Whether the page's Traditional converter has loaded: a canvas drawing depends on it, so that its
// texts are drawn again in Traditional characters once conversion starts.
import { useSyncExternalStore } from "react";
import { conversionReady, subscribeConversion } from "./zhHant";

export const useConversionReady = (): boolean =>
  useSyncExternalStore(subscribeConversion, conversionReady, () => false);
