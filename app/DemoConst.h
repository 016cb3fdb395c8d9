// Constant texts of the demonstration program: the feed it adds, its files, its
// form layer, its window style and the script that tells when a pane is ready.
#pragma once

namespace corvane::DemoConst {

// ---- The two files, in the working directory -------------------------------
inline constexpr const char* FirstFileName = "test.xml";
inline constexpr const char* SecondFileName = "test2.xml";

// ---- Feed content added when the form is first shown -------------------------
inline constexpr const char* OwnerMail = "webmaster@tilvox.example";
inline constexpr const char* SourceTitle = "Made up";
inline constexpr const char* SourceUrl = "https://www.tilvox.example/news/";
inline constexpr const char* ItemCategory = "TEST";
inline constexpr const char* ItemCategoryDomain = "thisorthat";
inline constexpr const char* Item2TimeZone = "SAST";

inline constexpr const char* ChannelCategory1 = "test";
inline constexpr const char* ChannelCategory2 = "test 2 with domain";
inline constexpr const char* ChannelCategory2Domain = "???";

inline constexpr const char* Item1Title = "First News Article";
inline constexpr const char* Item1Description = "This is merely a simple test";
inline constexpr const char* Item2Title = "Second News Article";
inline constexpr const char* Item2Description = "This is slightly more complex test";
inline constexpr const char* Item3Title = "Third News Article";
inline constexpr const char* Item3Description = "This is should have an video attached.";
inline constexpr const char* Item3EnclosureUrl = "https://www.tilvox.example/media/demo.mpg";
inline constexpr int Item3EnclosureLength = 1024;
inline constexpr const char* Item3EnclosureType = "audio/mpeg";
inline constexpr const char* Item4Title = "Another News Article";
inline constexpr const char* Item4Description = "Comments Field";
inline constexpr const char* Item4Comments = "https://www.tilvox.example/comments/post";

// ---- GUID text: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX} -----------------------
inline constexpr const char* GuidFormat = "{%08X-%04X-%04X-%04X-%04X%08X}";

// ---- Stored form -------------------------------------------------------------
inline constexpr const char* MsgDuplicateComponent = "a component named %s already exists";
inline constexpr const char* MsgMethodNotFound = "method '%s' not found in %s";
inline constexpr const char* MsgUnknownColour = "'%s' is not a colour name";
inline constexpr const char* MsgUnknownCharset = "'%s' is not a character set name";

// ---- Window style (GTK CSS) ----------------------------------------------------
inline constexpr const char* CssFont = "font-family: \"%s\", sans-serif; font-size: %dpt; font-weight: %s; font-style: %s;";
inline constexpr const char* CssBold = "bold";
inline constexpr const char* CssItalic = "italic";
inline constexpr const char* CssNormal = "normal";
inline constexpr const char* CssDecoration = " text-decoration-line:%s%s;";
inline constexpr const char* CssUnderline = " underline";
inline constexpr const char* CssLineThrough = " line-through";
inline constexpr const char* CssColour = " color: %s;";
inline constexpr const char* CssWindowFont = "#%s, #%s * { %s }"; // the window and all it holds
inline constexpr const char* CssWindowBackground = " #%s { background-color: %s; }";

// ---- Application -------------------------------------------------------------
inline constexpr const char* ProgramName = "corvane-demo";
// Written once on standard output when every pane of the main form shows its
// document, so that a script can take a screenshot at the right moment.
inline constexpr const char* ReadyLine = "ready";
inline constexpr const char* MsgNoDisplay = "cannot open a display; set DISPLAY or run scripts/demo";
inline constexpr const char* MsgReport = "%s: %s: %s";                       // program, exception class, message
inline constexpr const char* MsgPaneFailed = "%s: %s could not show %s: %s"; // program, pane, URL, reason
inline constexpr const char* MsgPaneCrashed = "the web process ended";
inline constexpr const char* UnknownExceptionClass = "unknown exception";

// ---- Pane readiness ------------------------------------------------------------
// Resolves after two animation frames with the root element's name: "html"
// once WebKit has turned the XML into its tree view.
inline constexpr const char* ScriptRootAfterPaint =
    "return await new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame("
    "() => resolve(document.documentElement ? document.documentElement.localName : ''))));";
inline constexpr const char* TreeViewRoot = "html";

} // namespace corvane::DemoConst
