// The maker's public website shown and encoded on the poster, and the brand slogan.
export interface PosterBrand {
  websiteUrl: string;
  slogan: string;
}

export const DEFAULT_POSTER_BRAND: PosterBrand = {
  websiteUrl: "https://kovra.app/",
  slogan: "MT4/MT5 交易记录分析 · 打开即用",
};
