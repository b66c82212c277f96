/*
 * Builds the name lists that the face library's skin and built-in pictures are checked against.
 * Skin keys are put together from a prefix and short tails, so one call or one nested loop covers
 * a family of related keys. The other lists give bare resource names, grouped by the type under
 * which they are looked up. A fresh list is built on each call and no state is kept between calls.
 * Skin keys are matched exactly by the skin manager, so the spelling and case used here must agree
 * with the ids in the skin description.
 */
#pragma once
// Every skin key the modules ask the skin for; a complete skin defines each of them.

#include <QByteArrayList>

inline QByteArrayList RequiredSkinKeys()
{
    QByteArrayList keys;
    // Joins the prefix and a tail without putting anything between them, so the prefix has to
    // bring its own final dot: "png.ins." with "valid" gives "png.ins.valid". The prefix is
    // wrapped in a QByteArray because two plain char pointers cannot be added.
    auto add = [&keys](const char* prefix, std::initializer_list<const char*> tails) {
        for (const char* t : tails)
            keys << QByteArray(prefix) + t;
    };
    // For pictures cut into three pieces. Each state yields three keys, so "png.button." with
    // "down" gives "png.button.down.left", "png.button.down.mid" and "png.button.down.right", and
    // four states give twelve keys.
    auto addPieces = [&keys](const char* prefix, std::initializer_list<const char*> states) {
        for (const char* s : states)
            for (const char* p : {"left", "mid", "right"})
                keys << QByteArray(prefix) + s + '.' + p;
    };
    addPieces("png.bitbtn.", {"down", "focus", "normal", "over"});
    addPieces("png.button.", {"down", "focus", "normal", "over"});
    addPieces("png.speedbtn.", {"down", "normal", "over"});
    addPieces("png.pagecontrol.", {"normal", "over", "selected"});
    keys << "png.pagecontrol.bg";
    add("png.text.normal.", {"left", "mid", "right"});
    // The side pieces are called "midleft" and "midright" here but "leftmid" and "rightmid" in the
    // common border below. Keys match exactly, so the two tail lists cannot be merged.
    add("png.text.border.",
        {"topleft", "topmid", "topright", "midleft", "midright", "bottomleft", "bottommid", "bottomright"});
    add("png.common.border.",
        {"topleft", "topmid", "topright", "leftmid", "rightmid", "bottomleft", "bottommid", "bottomright"});
    // Six names with three states make eighteen keys, such as "png.common.button.close.hover".
    // "normal" occurs both as a button name and as a state, which makes
    // "png.common.button.normal.normal" a proper key.
    for (const char* b : {"close", "max", "min", "menubtn", "normal", "resetminientbtn"})
        for (const char* s : {"down", "hover", "normal"})
            keys << QByteArray("png.common.button.") + b + '.' + s;
    // The four search names are keys in their own right, without a state. The loop that follows
    // adds their stateful forms, so both "png.common.button.searchall" and
    // "png.common.button.searchall.over" are required. Those states use "over" where the buttons
    // above use "hover".
    add("png.common.button.", {"find.normal", "searchall", "searchedit", "searchfilter", "searchtype"});
    for (const char* b : {"searchall", "searchedit", "searchfilter", "searchtype"})
        for (const char* s : {"normal", "over", "down"})
            keys << QByteArray("png.common.button.") + b + '.' + s;
    add("png.common.", {"menuclose.down", "menuclose.hover", "menuclose.normal", "about", "bg", "statusbar.bg",
                        "statusbar.iconhq", "statusbar.iconhqdsc"});
    keys << "png.toolbar.bg"
         << "png.updater.top";
    add("png.common.", {"firsttitle.Icon", "firsttitle.IconOver", "firsttitle.bkgrd", "firsttitle.normal", "firsttitle.over",
                        "secondtitle.bkgrd", "secondtitle.normal", "thirdtitle.bkgrd", "thirdtitle.down", "thirdtitle.hover",
                        "thirdtitle.normal"});
    // The demo menu's groups have icons of their own.
    add("png.common.", {"firsttitle.Icon1000", "firsttitle.IconOver1000", "firsttitle.Icon2000", "firsttitle.IconOver2000",
                        "firsttitle.Icon9000", "firsttitle.IconOver9000", "firsttitle.Icon1810", "firsttitle.IconOver1810",
                        "firsttitle.Icon5400", "firsttitle.IconOver5400", "firsttitle.Icon5500", "firsttitle.IconOver5500",
                        "firsttitle.Icon5600", "firsttitle.IconOver5600", "firsttitle.Icon5850", "firsttitle.IconOver5850",
                        "firsttitle.Icon6000", "firsttitle.IconOver6000", "firsttitle.Icon8100", "firsttitle.IconOver8100"});
    add("png.", {"MsgBox.Action", "MsgBox.Erro", "checkbox.checked", "checkbox.normal", "radiobutton.checked",
                 "radiobutton.normal", "combox.down", "combox.normal", "combox.over"});
    add("png.combi.", {"movebottom", "movetop", "status_stop"});
    add("png.entr.",
        {"buche_yiche", "bucheng", "chefei_feidan", "weibao_daibao_zhengbao", "weiche_daiche_zheche", "yibao", "yicheng"});
    keys << "png.futurestrade.hq.stocktip";
    add("png.ins.",
        {"complete", "invalid", "partfinish", "ratiodeal", "ratioentr", "rationone", "unbegin", "valid", "warn1", "warn2"});
    add("png.inscheckbox.", {"checked", "inbymount", "insamount", "partcheck", "uncheck"});
    add("png.launch.", {"algo", "combi", "fair", "modify", "ord"});
    add("png.liquid.",
        {"End", "Error", "Start", "UnEnable", "btnFunnel", "btnRight", "btnSelect", "icoError", "icoRight", "icoUnEnable"});
    add("png.ord.", {"fair", "subscribe"});
    add("png.risk.", {"forbit", "model", "noalter", "range.instruction", "range.static", "range.trade", "status.stop",
                      "status.unuse", "status.use", "warn"});
    // In these tails the state is part of the word, as in "png.rpentrust.buydown". The loop below
    // sets it off with a dot instead, as in "png.rpentrust.buyopen.down", and adds 24 keys from
    // eight names and three states.
    add("png.rpentrust.", {"buydown", "buynormal", "buyover", "downprice", "saledown", "salenormal", "saleover", "upprice"});
    // the futures quick tile's buttons, by side where they have one
    for (const char* b :
         {"buyopen", "buyclose", "buyopenbig", "buyside", "saleopen", "saleclose", "saleopenbig", "saleside"})
        for (const char* s : {"normal", "over", "down"})
            keys << QByteArray("png.rpentrust.") + b + '.' + s;
    return keys;
}

// The pictures carried as resources of the library itself, by type.
inline QByteArrayList FaceJpgResources()
{
    QByteArrayList names{"LOGIN", "SPLASH1", "SPLASH2", "SPLASH3"};
    // The month is written without a leading zero, so the names run from MONTH1 to MONTH12 and the
    // list ends up with sixteen entries. The sum is formed before the append, as + binds tighter
    // than <<.
    for (int m = 1; m <= 12; ++m)
        names << "MONTH" + QByteArray::number(m);
    return names;
}

inline QByteArrayList FacePngResources()
{
    return {"LOGINNORMAL", "LOGINDOWN",   "LOGINHOVER",   "EXITNORMAL",        "EXITDOWN", "EXITHOVER",
            "NETNORMAL",   "NETDOWN",     "NETHOVER",     "JIANPAN",           "HQBTNFS",  "HQBTNFSOVER",
            "HQBTNKX",     "HQBTNKXOVER", "HQFULLSCREEN", "HQFULLSCREENHOVER", "HQLEFT",   "HQLEFTHOVER",
            "HQLEFTSPLT",  "HQRIGHT",     "HQRIGHTHOVER", "HQRIGHTSPLT"};
}

// A name listed here has to stand for an icon with at least two images, one of them 16 by 16; the
// library test checks that for the whole list.
inline QByteArrayList FaceIconResources()
{
    return {"TARNCLIENT", "MAINICON", "MENU",
            // the menu rows' icons and the shell's own commands
            "MENU1000", "MENU1001", "MENU1002", "MENU2000", "MENU2001", "MENU2002", "MENU9000", "MENU9001", "MENU9002",
            "MENU9003", "SYSCHANGEUSER", "SYSCHANGERPWD", "SYSLOCK", "SYSEXIT", "SYSLOADLAYOUT", "SYSSAVELAYOUT",
            "SYSSETLAYOUT", "SYSHELP"};
}
