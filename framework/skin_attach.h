#pragma once
// Skins the tool's windows with the carried skin library, mapped from memory.
namespace corvala {
// Maps the carried skin library and calls its attach export with the carried
// skin file. Always 1; when mapping fails or the export is missing the attach
// is skipped.
int SkinAttach();
}  // namespace corvala
