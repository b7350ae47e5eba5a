#pragma once

#include <QString>

// The images and fonts embedded in orvane_assets. Images need no set-up: load them from
// ":/assets/images/<name>" (for example ":/assets/images/home/home_btn.png").
namespace Assets {

// Adds the embedded fonts to the application's font database. Call once the QGuiApplication
// exists and before the first page is built; later calls do nothing. A font that fails to load
// is logged as a warning and the text falls back to the platform font.
void registerFonts();

// Family of the Material Icons font (icons are written as ligature names or code points).
QString materialIconsFamily();

// Family of the text font, Shabnam, in its Thin, Light, Regular, Medium and Bold weights.
QString textFamily();

// Colour emoji for the region flags are not embedded: they come from the system font
// (Noto Color Emoji on Linux, Apple Color Emoji on macOS).

} // namespace Assets
