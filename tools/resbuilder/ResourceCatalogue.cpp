/*
 * Reads the list files into one catalogue, turning each row into a checked entry. The order of the
 * lists matters: frames look up sheets and particles look up pictures, so those must be read
 * first. One set of output paths spans all the lists and catches two entries that would write the
 * same file. The first bad row throws, so a caller gets a complete catalogue or none.
 */
#include "tools/resbuilder/ResourceCatalogue.h"

#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/ListFile.h"
#include "tools/resbuilder/SheetPacker.h"

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace resbuilder {

namespace {

// Returns the column unchanged if it passes the check; otherwise the error carries the row's
// location.
std::string safePath(const ListRow& row, size_t column) {
    const std::string& path = row.at(column);
    if (!FileOutput::isSafeRelative(path)) {
        throw BuildError(row.where("'" + path + "' must be a relative path inside the resource folder"));
    }
    return path;
}

Colour colourAt(const ListRow& row, size_t column) {
    Colour c;
    if (!Colour::parse(row.at(column), c)) {
        throw BuildError(row.where("'" + row.at(column) + "' is not a colour (#RRGGBB or #RRGGBBAA)"));
    }
    return c;
}

// Reads name, width, height, style and an optional label from consecutive columns. Frame rows
// begin with a sheet key and pass 1 as nameColumn, picture rows pass 0. Each side is limited to
// the packer's largest sheet side.
ArtSpec artAt(const ListRow& row, size_t nameColumn) {
    ArtSpec art;
    art.mName = row.at(nameColumn);
    art.mWidth = row.intAt(nameColumn + 1, 1, SheetPacker::kMaxSide);
    art.mHeight = row.intAt(nameColumn + 2, 1, SheetPacker::kMaxSide);
    art.mStyle = row.at(nameColumn + 3);
    // The label may be left out: a picture row with four columns has no column 4 and gets an empty
    // label.
    art.mLabel = row.mColumns.size() > nameColumn + 4 ? row.mColumns[nameColumn + 4] : "";
    if (!Painter::isStyle(art.mStyle)) throw BuildError(row.where("unknown style '" + art.mStyle + "'"));
    if (art.mStyle == "card") {
        int index = 0;
        try {
            // stoi throws on text without a leading number and on values too large for int. The
            // index then stays 0 and fails the range check below, so those cases give the same
            // error as "0" or "53".
            index = std::stoi(art.mLabel);
        } catch (...) {
        }
        if (index < 1 || index > 52) throw BuildError(row.where("a card's label must be its index 1..52"));
    }
    return art;
}

// Names are not compared, because addArt calls this only for entries already found under the same
// name.
bool sameArt(const ArtSpec& a, const ArtSpec& b) {
    return a.mWidth == b.mWidth && a.mHeight == b.mHeight && a.mStyle == b.mStyle && a.mLabel == b.mLabel;
}

// Several lists may name the same frame or picture (two screens share a button): identical
// entries are kept once, entries that disagree are an error.
void addArt(std::vector<ArtSpec>& into, std::map<std::string, size_t>& index, ArtSpec art,
            const ListRow& row) {
    auto it = index.find(art.mName);
    if (it != index.end()) {
        if (!sameArt(into[it->second], art)) {
            throw BuildError(row.where("'" + art.mName + "' is listed before with another size, style or label"));
        }
        return;
    }
    // The size before the push is the position the new entry will get, 0 for the first. The map
    // keeps positions because pointers into the vector would go stale when it grows. This line
    // must stay before the move, which may empty art.mName.
    index[art.mName] = into.size();
    into.push_back(std::move(art));
}

// Joins the listed path to the font root, so "a/b.ttf" under "/fonts" becomes "/fonts/a/b.ttf". A
// missing font is reported here with its row, before the build starts.
std::string existingFont(const ListRow& row, size_t column, const std::string& fontRoot) {
    const std::string& rel = row.at(column);
    std::string path = (fs::path(fontRoot) / rel).string();
    if (!fs::is_regular_file(path)) {
        throw BuildError(row.where("font '" + path + "' not found (install fonts-roboto-unhinted fonts-liberation2)"));
    }
    return path;
}

}  // namespace

// Returns null for an unknown key. The pointer leads into mSheets, so it is valid only while that
// vector is left unchanged.
const SheetSpec* ResourceCatalogue::sheet(const std::string& key) const {
    for (const auto& s : mSheets) {
        if (s.mKey == key) return &s;
    }
    return nullptr;
}

ResourceCatalogue ResourceCatalogue::read(const std::string& listsDir, const std::string& fontRoot) {
    ResourceCatalogue cat;
    std::set<std::string> outputs;
    // insert reports false when the path is already in the set, whichever list it came from.
    auto claim = [&](const ListRow& row, const std::string& path) {
        if (!outputs.insert(path).second) throw BuildError(row.where("'" + path + "' is written twice"));
    };
    auto readList = [&](const std::string& path, size_t minColumns, size_t restColumn = 0) {
        // Recorded before reading, for the build's dependency list.
        cat.mListFiles.push_back(path);
        return ListFile::read(path, minColumns, restColumn);
    };

    std::map<std::string, size_t> sheetIndex;
    for (const ListRow& row : readList(listsDir + "/sheets.txt", 3)) {
        // The frame list starts empty and is filled from the frames folder below.
        SheetSpec sheet{row.at(0), safePath(row, 1), safePath(row, 2), {}};
        if (sheetIndex.count(sheet.mKey)) throw BuildError(row.where("sheet '" + sheet.mKey + "' declared twice"));
        claim(row, sheet.mPlistPath);
        claim(row, sheet.mTexturePath);
        sheetIndex[sheet.mKey] = cat.mSheets.size();
        cat.mSheets.push_back(std::move(sheet));
    }
    // Each sheet has its own name index, so two sheets may hold different frames of the same name,
    // while a clash within one sheet is an error.
    std::map<std::string, std::map<std::string, size_t>> frameIndex;
    for (const std::string& file : ListFile::listsIn(listsDir + "/frames")) {
        for (const ListRow& row : readList(file, 5, 5)) {
            auto it = sheetIndex.find(row.at(0));
            if (it == sheetIndex.end()) throw BuildError(row.where("sheet '" + row.at(0) + "' is not in sheets.txt"));
            addArt(cat.mSheets[it->second].mFrames, frameIndex[row.at(0)], artAt(row, 1), row);
        }
    }
    std::map<std::string, size_t> pictureIndex;
    for (const std::string& file : ListFile::listsIn(listsDir + "/pictures")) {
        for (const ListRow& row : readList(file, 4, 4)) {
            // Called only for its check: a picture's name is also its output path, whereas a
            // frame's name is just a key in the sheet's plist.
            safePath(row, 0);
            // addArt accepts an identical repeat without adding it. Claiming only when the list
            // has grown keeps such a repeat from being reported as written twice.
            size_t before = cat.mPictures.size();
            addArt(cat.mPictures, pictureIndex, artAt(row, 0), row);
            if (cat.mPictures.size() != before) claim(row, cat.mPictures.back().mName);
        }
    }
    for (const ListRow& row : readList(listsDir + "/fonts.txt", 2)) {
        FontCopy font{safePath(row, 0), existingFont(row, 1, fontRoot)};
        claim(row, font.mOutputPath);
        cat.mFonts.push_back(std::move(font));
    }
    for (const ListRow& row : readList(listsDir + "/bitmap_fonts.txt", 7)) {
        BitmapFontSpec entry;
        entry.mFntPath = safePath(row, 0);
        // The extension is fixed because the picture's path is derived from it: "f/big.fnt" also
        // claims "f/big.png" below.
        if (fs::path(entry.mFntPath).extension() != ".fnt") throw BuildError(row.where("a bitmap font ends in .fnt"));
        entry.mTtfPath = existingFont(row, 1, fontRoot);
        entry.mSize = row.intAt(2, 8, 256);
        entry.mTop = colourAt(row, 3);
        entry.mBottom = colourAt(row, 4);
        entry.mOutline = colourAt(row, 5);
        entry.mOutlineWidth = row.intAt(6, 0, 16);
        claim(row, entry.mFntPath);
        claim(row, (fs::path(entry.mFntPath).replace_extension(".png")).string());
        cat.mBitmapFonts.push_back(std::move(entry));
    }
    for (const ListRow& row : readList(listsDir + "/particles.txt", 5)) {
        ParticleSpec entry{safePath(row, 0), safePath(row, 1), colourAt(row, 2), colourAt(row, 3), row.intAt(4, 1, 2000)};
        // The texture must match a picture's name exactly as listed, and pictureIndex is complete
        // only because the pictures were read above.
        if (!pictureIndex.count(entry.mTexturePath)) {
            throw BuildError(row.where("texture '" + entry.mTexturePath + "' is not a listed picture"));
        }
        claim(row, entry.mPlistPath);
        cat.mParticles.push_back(std::move(entry));
    }
    for (const ListRow& row : readList(listsDir + "/sounds.txt", 2)) {
        SoundSpec entry{safePath(row, 0), row.at(1)};
        if (!SoundMaker::isKind(entry.mKind)) throw BuildError(row.where("unknown sound kind '" + entry.mKind + "'"));
        claim(row, entry.mPath);
        cat.mSounds.push_back(std::move(entry));
    }
    return cat;
}

}  // namespace resbuilder
