// The maker's brand record (site, QR code, slogan) the frame and the dialogs show.
import { t } from "../i18n";
import { removeStorage } from "../lib/storage";
import { DEFAULT_POSTER_BRAND } from "../components/share-poster/posterSettings";

export interface BrandRecord {
  siteName: string;
  siteUrl: string;
  qrCodeUrl: string;
  qrLabel: string;
  slogan: string;
}

// The maker's own record; the public website address is a build-time setting.
export const WEBSITE_URL = DEFAULT_POSTER_BRAND.websiteUrl;

const builtin: BrandRecord = {
  siteName: "Vesko量化分析",
  siteUrl: new URL(WEBSITE_URL).host,
  qrCodeUrl: "",
  qrLabel: "扫码添加微信",
  slogan: DEFAULT_POSTER_BRAND.slogan,
};

/** The site name in the reader's language: the built-in name is the product's own name, which
 *  each language writes its own way; another name stands as the record holds it. */
export function siteNameText(siteName: string): string {
  return siteName === builtin.siteName ? t("app.name") : siteName;
}

export function builtinBrand(): BrandRecord {
  removeStorage("kovra-brand");
  return { ...builtin };
}
