import { removeStorage } from "../lib/storage";

export interface BrandRecord {
  siteName: string;
  siteUrl: string;
  qrCodeUrl: string;
  qrLabel: string;
  slogan: string;
}

// The maker's own record; the public website address is a build-time setting.
export const WEBSITE_URL = "https://kovra.app/";

const builtin: BrandRecord = {
  siteName: "Vesko量化分析",
  siteUrl: "kovra.app",
  qrCodeUrl: "",
  qrLabel: "扫码添加微信",
  slogan: "MT4/MT5 交易记录分析 · 打开即用",
};

export function builtinBrand(): BrandRecord {
  removeStorage("kovra-brand");
  return { ...builtin };
}
