// The review video dialog of the EA library: where the link leads, the review's summary, and the
// buttons that open it (and the review and product pages) with the safe link opener.
import { useEffect, useState, type CSSProperties } from "react";
import { Button, Modal } from "../../components/analysis";
import { t } from "../../i18n";
import { Cover } from "./EaParts";
import {
  copySafeLink,
  linkDomains,
  openSafeLink,
  videoPlatform,
  type VideoPlatform,
} from "./links";
import type { Rec } from "./eaModel";

export interface VideoTarget {
  title: string;
  url: string;
  summary: string;
  ea: Rec;
  reviewUrl?: string;
  productUrl?: string;
}

const CHIP: Record<VideoPlatform, string> = {
  youtube: "bg-red-600 text-white",
  bilibili: "bg-sky-500 text-white",
  site: "bg-accent text-white",
  external: "bg-bg-hover",
};

// The video sites' own colours on the main button; the others keep the standard one.
const MAIN: Partial<Record<VideoPlatform, CSSProperties>> = {
  youtube: { backgroundColor: "#dc2626", borderColor: "#dc2626", color: "#fff" },
  bilibili: { backgroundColor: "#0ea5e9", borderColor: "#0ea5e9", color: "#fff" },
};

export function VideoDialog({
  target,
  onClose,
}: {
  target: VideoTarget | null;
  onClose: () => void;
}) {
  const [siteDomain, setSiteDomain] = useState("");
  useEffect(() => {
    let live = true;
    void linkDomains().then((d) => live && setSiteDomain(d.siteDomain));
    return () => {
      live = false;
    };
  }, []);
  if (!target) return null;
  const platform = videoPlatform(target.url, siteDomain);
  const name = t(`ea_library.video.platform_${platform}`);
  const same = (u: string | undefined) => !u || u.trim() === target.url.trim();
  return (
    <Modal
      open
      onOpenChange={(open) => !open && onClose()}
      title={t("ea_library.video.watch_title", { title: target.title })}
      description={t("ea_library.video.desc", { platform: name })}
      footer={
        <>
          <Button variant="outline" onClick={() => void copySafeLink(target.url)}>
            {t("ea_library.video.copy_link")}
          </Button>
          <Button variant="ghost" onClick={onClose}>
            {t("common.cancel")}
          </Button>
        </>
      }
    >
      <div className="space-y-3" data-video-dialog={platform}>
        <Cover ea={target.ea} className="h-44 w-full rounded-md" />
        <span className={`inline-block rounded px-2 py-0.5 text-[11px] ${CHIP[platform]}`}>
          {name}
        </span>
        <p className="text-sm">{target.summary || t("ea_library.detail.video_summary_fallback")}</p>
        <div className="flex flex-wrap gap-2">
          <Button style={MAIN[platform]} onClick={() => void openSafeLink(target.url, onClose)}>
            {t(`ea_library.video.action_${platform}`)}
          </Button>
          {!same(target.reviewUrl) && (
            <Button variant="outline" onClick={() => void openSafeLink(target.reviewUrl!, onClose)}>
              {t("ea_library.video.open_review")}
            </Button>
          )}
          {!same(target.productUrl) && (
            <Button
              variant="outline"
              onClick={() => void openSafeLink(target.productUrl!, onClose)}
            >
              {t("ea_library.video.open_product")}
            </Button>
          )}
        </div>
      </div>
    </Modal>
  );
}
