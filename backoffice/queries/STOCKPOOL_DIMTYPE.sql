-- The grouping dimensions the stock-pool desk offers: classes that have nodes.
select c_dimension_code, vc_dimension_name from tdimensionclass
 where c_dimension_code <> 'A'
   and c_dimension_code in (select c_trade_type from ttradetypes where c_trade_type <> '5') order by c_dimension_code
