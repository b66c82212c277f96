-- The top nodes of one grouping dimension.
select l_serial_id, vc_trade_no, vc_trade_name from ttradetypes
 where l_parent_id = -1 and c_trade_type = :c_trade_type order by l_serial_id
