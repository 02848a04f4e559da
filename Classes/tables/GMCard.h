// One playing card on a table: the card index the server sends (1..52) with the value, suit and
// names it gives, the face and back pictures, the flags the games set on a card (selected, taken,
// sent, crashed), its resting place in a hand, and the deal, flip, select and sort effects.
#pragma once

#include "Classes/core/GMConstants.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <string>


class GMCard : public eng::Node
{
public:
    // Action tags of the Mau Binh deal and comparison moves.
    static constexpr int kTagBinhDistribute = 123456;
    static constexpr int kTagBinhCompare = 123457;
    // How far a selected card stands above its resting place.
    static constexpr float kReadyRaise = 50.0f;

    static GMCard* create();
    bool init() override;

    // ---- the card index ----
    static bool isCardIndex(int index) { return index >= 1 && index <= 52; }
    static int valueOf(int index) { return (index - 1) % 13 + 1; }
    // 1 spades, 2 clubs, 3 diamonds, 4 hearts.
    static int suitOf(int index) { return (index - 1) / 13 + 1; }
    // "BICH", "TEP", "RO", "CO" for suits 1..4; empty otherwise.
    static const char* suitText(int suit);
    // "poker<index>.png".
    static std::string pictureOf(int index);
    // The picture number of a card in the Ba Cay and Lieng numbering: their diamonds and hearts
    // blocks are exchanged.
    static int pictureSwitchRoCo(int index);
    // The suit of a card in the Ba Cay and Lieng numbering: their spades and clubs blocks are
    // exchanged.
    static int suitSwitchRoCo(int index);

    // Face up with the card of that index; an index outside 1..52 changes nothing.
    void setIndex(int index);
    void setIndex(const std::string& index);
    // The same card, face down.
    void setIndexHidden(int index);
    void setIndexHidden(const std::string& index);
    // Face up / face down in the Ba Cay and Lieng numbering.
    void setIndex_Swicth_RO_CO(int index);
    void setIndexHidden_Swicth_RO_CO(int index);
    // Index, value, suit and names only; the pictures stay as they are.
    void setServerIndex(int index);
    void setServerIndex_Swicth_RO_CO(int index);
    // setIndex with the card of that value (1..13) and suit (1..4).
    void set(int value, int suit);

    // Face visible and back hidden / the reverse.
    void show();
    void hiden();
    // Back to the idle card, face down with no index; the selection and the names stay.
    void reset();
    // Greys the face (a card that cannot be played).
    void enableShadown(bool shadow);
    void setEated(bool eated);
    void setBinhCrash(bool crash);
    bool getBinhCrash() const;

    void setGMDefautlPos(const eng::Vec2& position) { GMDefautlPos = position; }
    // The resting place, raised by kReadyRaise while the card is selected.
    eng::Vec2 getGMDefautlPos() const;
    // Selects or deselects the card and moves it to its resting place in kPhomClickCardHands.
    void setGMReadyCard(bool ready);
    // The face's content size; zero without a face picture.
    eng::Size getGMContentSize() const;
    eng::Vec2 getGMWorldPos() const;

    // ---- in slot order ----
    // The face's size centred on the card's origin, in world coordinates.
    eng::Rect getBoundingBox() const override;
    virtual int getIndex() const { return Index; }
    virtual bool getReadyFire() const { return ReadyFire; }
    virtual void setReadyFire(bool ready) { ReadyFire = ready; }
    virtual int getNumCard() const { return NumCard; }
    virtual void setNumCard(int value) { NumCard = value; }
    virtual int getKindCard() const { return KindCard; }
    virtual void setKindCard(int suit) { KindCard = suit; }
    virtual std::string getNameCard() const { return NameCard; }
    virtual bool getEated() const { return Eated; }
    virtual bool getWillUu() const { return WillUu; }
    virtual bool getCardDuocGui() const { return CardDuocGui; }
    virtual void setCardDuocGui(bool sent) { CardDuocGui = sent; }
    virtual std::string getNameDebug() const { return NameDebug; }

    // ---- effects; each first stops what the card runs ----
    void runEffectdistributeCard(const eng::Vec2& from, const eng::Vec2& to, float delay, float duration,
                                 bool hideAtEnd);
    void runEffectdistributeForMe(const eng::Vec2& from, const eng::Vec2& to, float delay, float duration);
    void runEffectFlipCard();
    void runEffectReceiverCardForMe(const eng::Vec2& from, const eng::Vec2& to, float time);
    void runEffectReceiverCard(const eng::Vec2& from, const eng::Vec2& to, float time);
    void runEffectSortCard(float time);
    void me_runEffectSortCardFire(float time, float delay);
    void me_runEffectSortCardHand(float time);
    void binh_distributeCardGuest(const eng::Vec2& from, float delay, float time);
    void binh_distributeCardMe(const eng::Vec2& from, float delay, float time);
    void binh_CompareChi(float delay, float time);
    void binh_distributeCardGuest_Rolation(float time);
    void binh_CompareChi_Rolation(const eng::Vec2& point, float time);

    eng::Sprite* getFace() const { return mFace.get(); }
    eng::Sprite* getBack() const { return mBack.get(); }
    bool isFaceShown() const { return mFace && mFace->isVisible(); }
    // The number of the picture on the face (the index, or its Ba Cay and Lieng picture); 0 with none.
    int getPictureIndex() const { return mPicture; }

protected:
    GMCard() = default;

private:
    // Puts the picture of `picture` on the face and the index `index` in the fields; false when
    // the card has no face or the index is out of range.
    bool applyPicture(int picture, int index, bool faceUp);
    void setNames(int value, int suit);

    eng::RefPtr<eng::Sprite> mFace;
    eng::RefPtr<eng::Sprite> mBack;
    eng::RefPtr<eng::Sprite> mEatMark;
    eng::RefPtr<eng::Sprite> mCrashMark;
    eng::Vec2 GMDefautlPos;
    int Index = 0;
    bool ReadyFire = false;
    int NumCard = 0;
    int KindCard = 0;
    std::string NameCard;
    bool Eated = false;
    bool WillUu = false;
    bool CardDuocGui = false;
    std::string NameDebug;
    int mPicture = 0;
};
