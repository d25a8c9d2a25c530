<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="atlas" tilewidth="16" tileheight="16" tilecount="16" columns="4">
 <image source="../sprites/atlas.png" width="64" height="64"/>
 <tile id="0" type="Solid"/>
 <tile id="1" type="Through"/>
 <tile id="2">
  <objectgroup>
   <object id="1" x="0" y="0">
    <polygon points="0,16 16,0 16,16"/>
   </object>
  </objectgroup>
 </tile>
 <tile id="3" type="Decoration"/>
</tileset>
