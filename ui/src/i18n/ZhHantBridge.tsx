import { useEffect } from "react";
import { startTraditionalConversion } from "./zhHant";

export function ZhHantBridge() {
  useEffect(() => {
    void startTraditionalConversion();
  }, []);
  return null;
}
