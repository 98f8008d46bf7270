// Turns the data URL of a rendered image into its bytes, for putting the image on the clipboard.

const MALFORMED = "图片生成结果格式不正确";

export interface DataUrlBytes {
  bytes: Uint8Array;
  type: string;
}

export function dataUrlToBytes(dataUrl: string): DataUrlBytes {
  if (typeof dataUrl !== "string" || !dataUrl.startsWith("data:") || !dataUrl.includes(",")) {
    throw new Error(MALFORMED);
  }
  const comma = dataUrl.indexOf(",");
  const header = dataUrl.slice(5, comma).toLowerCase();
  const body = dataUrl.slice(comma + 1);
  const type = header.split(";")[0] || "image/png";
  try {
    if (header.includes(";base64")) {
      const binary = atob(body);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      return { bytes, type };
    }
    return { bytes: new TextEncoder().encode(decodeURIComponent(body)), type };
  } catch {
    throw new Error(MALFORMED);
  }
}

export function dataUrlToBlob(dataUrl: string): Blob {
  const { bytes, type } = dataUrlToBytes(dataUrl);
  return new Blob([bytes as BlobPart], { type });
}
