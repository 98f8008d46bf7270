// The share poster's one entry.
export { SharePoster, type SharePosterProps } from "./SharePoster";
export { DEFAULT_POSTER_BRAND, type PosterBrand } from "./posterSettings";
