<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="ja_JP">
<context>
    <name>sd::SearchDialog</name>
    <message>
        <source>検索</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>検索文字列 : </source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>置換文字列 : </source>
        <translation>Ersetzen &amp;durch:</translation>
    </message>
    <message>
        <source>検索文字列</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>置換文字列</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>大文字と小文字を区別</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>エンターキーで文字列をリストに追加</source>
        <translation>Bei Eingabe&amp;taste zum Verlauf hinzufügen</translation>
    </message>
    <message>
        <source>次を検索時に文字列をリストに追加</source>
        <translation>Bei Weitersuchen zum &amp;Verlauf hinzufügen</translation>
    </message>
    <message>
        <source>検索方向</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>次を検索</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>置換して次に</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>すべて置換</source>
        <translation>Alle e&amp;rsetzen</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>クリアー</source>
        <translation>Leere&amp;n</translation>
    </message>
    <message>
        <source>見つかりました</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>%2 件中 %1 件目</source>
        <translation>Treffer %1 von %2</translation>
    </message>
    <message>
        <source>折り返して見つかりました</source>
        <translation>Nach Umbruch gefunden</translation>
    </message>
    <message>
        <source>折り返しました : %2 件中 %1 件目</source>
        <translation>Umgebrochen: Treffer %1 von %2</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>%1 件置換しました</source>
        <translation>%1 ersetzt</translation>
    </message>
    <message>
        <source>すべて置換を中止しました</source>
        <translation>Alle ersetzen abgebrochen</translation>
    </message>
    <message>
        <source>ほかのすべて置換が実行中です</source>
        <translation>Ein anderes „Alle ersetzen“ läuft</translation>
    </message>
    <message>
        <source>テキストが大きすぎて検索できません</source>
        <translation>Der Text ist zu groß für die Suche</translation>
    </message>
    <message>
        <source>履歴から削除しました</source>
        <translation>Eintrag aus dem Verlauf gelöscht</translation>
    </message>
    <message>
        <source>履歴をクリアしました</source>
        <translation>Verlauf geleert</translation>
    </message>
</context>
</TS>
