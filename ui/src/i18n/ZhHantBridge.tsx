// Starts the Traditional Chinese page conversion once mounted, so the converter loads only when
// that language is chosen.
import { useEffect } from "react";
import { startTraditionalConversion } from "./zhHant";

export function ZhHantBridge() {
  useEffect(() => {
    void startTraditionalConversion();
  }, []);
  return null;
}
