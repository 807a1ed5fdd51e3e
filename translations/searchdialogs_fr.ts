<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="ja_JP">
<context>
    <name>sd::SearchDialog</name>
    <message>
        <source>検索</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>置換</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>検索文字列 : </source>
        <translation>&amp;Rechercher :</translation>
    </message>
    <message>
        <source>置換文字列 : </source>
        <translation>Rem&amp;placer par :</translation>
    </message>
    <message>
        <source>検索文字列</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>置換文字列</source>
        <translation>Remplacer par</translation>
    </message>
    <message>
        <source>大文字と小文字を区別</source>
        <translation>Respecter la &amp;casse</translation>
    </message>
    <message>
        <source>エンターキーで文字列をリストに追加</source>
        <translation>Ajouter à l'historique avec &amp;Entrée</translation>
    </message>
    <message>
        <source>次を検索時に文字列をリストに追加</source>
        <translation>Ajouter à l'historique avec Sui&amp;vant</translation>
    </message>
    <message>
        <source>検索方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>Vers le &amp;haut</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>Vers le &amp;bas</translation>
    </message>
    <message>
        <source>次を検索</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>置換して次に</source>
        <translation>Re&amp;mplacer</translation>
    </message>
    <message>
        <source>すべて置換</source>
        <translation>Remplacer &amp;tout</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Suppr&amp;imer</translation>
    </message>
    <message>
        <source>クリアー</source>
        <translation>Vi&amp;der</translation>
    </message>
</context>
</TS>
