// A drop-down list box of entries for the choice fields of the cash panels: its owner shows it,
// a choice or a touch outside hides it, and the owner hears of a choice only when it changes.
#pragma once

#include "Classes/ui/GMImageViewFrame.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace eng::ui {
class ListView;
}

class GMMenuSelect : public GMImageViewFrame
{
public:
    struct GMMenuSelectData
    {
        int id = 0;
        eng::Value value;  // the owner's payload
        std::string title;
    };
    using SelectCallback = std::function<void(const GMMenuSelectData&)>;

    static GMMenuSelect* create(const std::string& sheetKey, const std::string& frameName, float listWidth,
                                float rowHeight, int visibleRows);
    bool init(const std::string& sheetKey, const std::string& frameName, float listWidth, float rowHeight,
              int visibleRows);

    virtual eng::Color4B getFontColorItems() const { return FontColorItems; }
    virtual void setFontColorItems(const eng::Color4B& color) { FontColorItems = color; }
    virtual int getFontSizeItems() const { return FontSizeItems; }
    virtual void setFontSizeItems(int size) { FontSizeItems = size; }
    virtual std::string getFontNameItems() const { return FontNameItems; }
    virtual void setFontNameItems(const std::string& font) { FontNameItems = font; }
    virtual std::string getPathItems() const { return PathItems; }
    virtual void setPathItems(const std::string& frameName) { PathItems = frameName; }
    virtual std::string getKeyItems() const { return KeyItems; }
    virtual void setKeyItems(const std::string& sheetKey) { KeyItems = sheetKey; }
    virtual GMMenuSelectData getDataDefault() const { return DataDefault; }
    virtual GMMenuSelectData getDataCurrent() const { return DataCurrent; }
    virtual SelectCallback getCallBackOnSelect() const { return CallBackOnSelect; }
    virtual void setCallBackOnSelect(const SelectCallback& callback) { CallBackOnSelect = callback; }

    // The default and the current entry both become the entry; nobody is told.
    void setDataDefault(const GMMenuSelectData& entry);
    // Replaces the rows (an empty vector changes nothing); fewer entries than visible rows shrink
    // the box for good. With selectDefault the owner is told of the default entry.
    void pushback(const std::vector<GMMenuSelectData>& entries, bool selectDefault);

    eng::ui::ListView* getList() const { return mList.get(); }

protected:
    GMMenuSelect() = default;

private:
    void onRowChosen(const GMMenuSelectData& entry);

    float mListWidth = 0;
    float mRowHeight = 0;
    int mVisibleRows = 0;
    eng::RefPtr<eng::ui::ListView> mList;
    eng::Color4B FontColorItems = eng::Color4B::WHITE;
    int FontSizeItems = 24;
    std::string FontNameItems = kFontSystem3Medium;
    std::string PathItems = kTransparentFrame;
    std::string KeyItems = kTransparentKey;
    GMMenuSelectData DataDefault;
    GMMenuSelectData DataCurrent;
    SelectCallback CallBackOnSelect;
};
