<?xml version="1.0"?>
 <tileset firstgid="1" name="tiles" tilewidth="8" tileheight="8" spacing="0" margin="0">
  <image source="tiles.png" width="32" height="32"/>
  <tile id="1"><properties><property name="kind" value="rock"/></properties></tile>
 </tileset>
