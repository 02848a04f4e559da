#include "tools/resbuilder/PlistWriter.h"

#include "tools/resbuilder/FileOutput.h"
#include "tools/resbuilder/ListFile.h"

#include <cmath>
#include <cstdio>

namespace resbuilder {

PlistWriter::PlistWriter() {
    mOut = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

std::string PlistWriter::escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

void PlistWriter::indent() { mOut.append(size_t(mDepth) * 2, ' '); }

PlistWriter& PlistWriter::beginDict() {
    indent();
    mOut += "<dict>\n";
    ++mDepth;
    return *this;
}

PlistWriter& PlistWriter::endDict() {
    if (mDepth == 0) throw BuildError("plist: endDict without beginDict");
    --mDepth;
    indent();
    mOut += "</dict>\n";
    return *this;
}

PlistWriter& PlistWriter::key(const std::string& name) {
    indent();
    mOut += "<key>" + escape(name) + "</key>\n";
    return *this;
}

PlistWriter& PlistWriter::string(const std::string& value) {
    indent();
    mOut += "<string>" + escape(value) + "</string>\n";
    return *this;
}

PlistWriter& PlistWriter::integer(long long value) {
    indent();
    mOut += "<integer>" + std::to_string(value) + "</integer>\n";
    return *this;
}

PlistWriter& PlistWriter::real(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", std::isfinite(value) ? value : 0.0);
    indent();
    mOut += std::string("<real>") + buffer + "</real>\n";
    return *this;
}

PlistWriter& PlistWriter::boolean(bool value) {
    indent();
    mOut += value ? "<true/>\n" : "<false/>\n";
    return *this;
}

std::string PlistWriter::finish() {
    if (mDepth != 0) throw BuildError("plist: unclosed dictionary");
    return mOut + "</plist>\n";
}

void PlistWriter::save(const std::string& path) { FileOutput::writeText(path, finish()); }

}  // namespace resbuilder
