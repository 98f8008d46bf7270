// The one button of the page kit, so variants and sizes look the same on every page.
import type { ComponentPropsWithRef } from "react";
import { cx } from "./cx";

export type ButtonVariant = "default" | "destructive" | "outline" | "secondary" | "ghost" | "link";
export type ButtonSize = "default" | "sm" | "lg" | "icon";

export interface ButtonProps extends ComponentPropsWithRef<"button"> {
  variant?: ButtonVariant;
  size?: ButtonSize;
}

/** The standard button; every other attribute and the ref reach the button element. */
export function Button({
  variant = "default",
  size = "default",
  className,
  type = "button",
  ...rest
}: ButtonProps) {
  return (
    <button
      type={type}
      className={cx("kv-btn", `kv-btn--${variant}`, `kv-btn--size-${size}`, className)}
      {...rest}
    />
  );
}
