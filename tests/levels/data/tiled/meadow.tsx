<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="meadow" tilewidth="64" tileheight="64" tilecount="16" columns="8">
 <properties>
  <property name="throughThickness" type="float" value="0.3"/>
 </properties>
 <image source="../sprites/tiles.png" width="512" height="128"/>
 <tile id="0" type="Solid"/>
 <tile id="1" type="Solid"/>
 <tile id="2">
  <objectgroup draworder="index">
   <object id="1" x="0" y="0">
    <polygon points="0,64 64,0 64,64"/>
   </object>
  </objectgroup>
 </tile>
 <tile id="3">
  <objectgroup draworder="index">
   <object id="1" x="0" y="0">
    <polygon points="0,0 64,64 0,64"/>
   </object>
  </objectgroup>
 </tile>
 <tile id="4" type="Through"/>
 <tile id="5" type="Through"/>
 <tile id="6" type="Through"/>
 <tile id="7" type="Decoration"/>
 <tile id="8" type="Decoration"/>
</tileset>
