#pragma once

class CChrCollection;
class CFntCollection;
class cfnt;

// The font engine's program-wide objects, each made on first use and released when the main window unloads
// (each is defined beside its class).
namespace MyCommon {
cfnt& CurFont();              // the current font
CChrCollection& CurFontDef(); // the definition being composed
CFntCollection& CurFontSet(); // the font set
void ReleaseCurFont();
void ReleaseCurFontDef();
void ReleaseCurFontSet();
} // namespace MyCommon
