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
    <message>
        <source>見つかりました</source>
        <translation>Trouvé</translation>
    </message>
    <message>
        <source>%2 件中 %1 件目</source>
        <translation>Occurrence %1 sur %2</translation>
    </message>
    <message>
        <source>折り返して見つかりました</source>
        <translation>Trouvé après être revenu à l’autre bout</translation>
    </message>
    <message>
        <source>折り返しました : %2 件中 %1 件目</source>
        <translation>Reprise à l’autre bout : occurrence %1 sur %2</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>Introuvable</translation>
    </message>
    <message>
        <source>%1 件置換しました</source>
        <translation>%1 remplacé(s)</translation>
    </message>
    <message>
        <source>すべて置換を中止しました</source>
        <translation>« Tout remplacer » annulé</translation>
    </message>
    <message>
        <source>ほかのすべて置換が実行中です</source>
        <translation>Un autre « Tout remplacer » est en cours</translation>
    </message>
    <message>
        <source>テキストが大きすぎて検索できません</source>
        <translation>Le texte est trop volumineux pour la recherche</translation>
    </message>
    <message>
        <source>履歴から削除しました</source>
        <translation>Entrée supprimée de l’historique</translation>
    </message>
    <message>
        <source>履歴をクリアしました</source>
        <translation>Historique effacé</translation>
    </message>
</context>
</TS>
